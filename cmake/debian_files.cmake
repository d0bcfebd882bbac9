# Run by CPack in a package's staging tree before it is packed.
#
# Debian's package wants a changelog in its own form in the documents
# (changelog.gz): one entry for this version, dated as CHANGELOG.md dates
# its release, pointing to CHANGELOG.md for the changes. A version that
# CHANGELOG.md does not list is not packaged.
#
# Then, in every package, the programs lose the compilers' notes (the
# .comment section, which CPack's strip keeps and Debian's drops), and the
# manual pages and the changelogs are compressed as Debian wants them:
# gzip -9n, the best compression without a name or time stamp, so that
# equal inputs give equal bytes.
set(doc_dir "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/tavo")

if(CPACK_GENERATOR STREQUAL "DEB")
  file(STRINGS "${CPACK_TAVO_CHANGELOG}" heading REGEX "^## \\[${CPACK_PACKAGE_VERSION}\\] - ")
  if(NOT heading MATCHES "^## \\[[^]]*\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md has no line \"## [${CPACK_PACKAGE_VERSION}] - YYYY-MM-DD\"")
  endif()
  execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 00:00:00" OUTPUT_VARIABLE released
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE "${doc_dir}/changelog"
       "tavo (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${CPACK_PACKAGE_VERSION}: the changes are listed in CHANGELOG.md.gz.\n\n"
       " -- ${CPACK_PACKAGE_CONTACT}  ${released}\n")
endif()

file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TAVO_PROGRAM_DIR}/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_TAVO_STRIP}" --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(file MATCHES "/share/man/man[1-9]/[^/]*[1-9]$" OR file MATCHES "/share/doc/tavo/(CHANGELOG.md|changelog)$")
    execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
