# Puts the shipped track database beside the executables without ever
# replacing one that somebody edited there. Run with cmake -P and
#   -DSOURCE=data/TAVO.GB1 -DTARGET=build/TAVO.GB1
# Beside TARGET a stamp keeps the checksum of the copy the build made; a
# TARGET that no longer matches it was edited and is kept, with a warning
# that says how to get the shipped one back.
set(stamp "${TARGET}.shipped")
file(SHA256 "${SOURCE}" shipped)
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
  file(WRITE "${stamp}" "${shipped}\n")
  return()
endif()
file(SHA256 "${TARGET}" present)
if(present STREQUAL shipped)
  file(WRITE "${stamp}" "${shipped}\n")
  return()
endif()
set(copied "")
if(EXISTS "${stamp}")
  file(STRINGS "${stamp}" copied LIMIT_COUNT 1)
endif()
if(present STREQUAL copied)
  # The build's own older copy: the shipped database changed, take it.
  file(COPY_FILE "${SOURCE}" "${TARGET}")
  file(WRITE "${stamp}" "${shipped}\n")
else()
  message(WARNING "${TARGET} differs from the shipped ${SOURCE} and was kept, since it was edited "
                  "there. Delete it to get the shipped tracks back at the next build; better, keep your "
                  "tracks in a file of your own and race them with tavo --database FILE (docs/tracks.md).")
endif()
