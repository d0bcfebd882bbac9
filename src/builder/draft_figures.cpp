/*
 * Turns a draft into figures by writing it out as section text and passing that through the track
 * reader and layout. Both fill the global track, so each call replaces whatever it held. The
 * figures are collected from there afterwards, or just the failure if the layout ended early.
 */
#include "builder/draft_figures.h"

#include <string>

#include "support/console.h"
#include "support/exit_seam.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

// The section the track was last read from: the reading's place and the
// closing text point into it.
struct Measured {
  std::string section;
};

Measured measured;

}  // namespace

DraftFigures measureDraft(const TrackDraft& draft, char digit) {
  DraftFigures figures{};
  measured.section = sectionLoadedText(draft, digit);
  resetTrack();
  setConsoleQuiet(true);
  // Reader and layout end the program on a bad track; catching that makes it an ordinary result.
  const CaughtEnd end = runCatchingProgramEnd([] {
    readTrackSection(measured.section.c_str());
    layOutTrack();
  });
  setConsoleQuiet(false);
  if (end.ended) {
    figures.laidOut = false;
    if (!describeTrackFailure(&figures.failure)) figures.failure.text[0] = '\0';
    return figures;
  }
  figures.laidOut = true;
  figures.partCount = partCount();
  figures.totalLengthMm = track.totalLength;
  figures.plateWidthMm = track.plateMaxX - track.plateMinX;
  figures.plateHeightMm = track.plateMaxY - track.plateMinY;
  figures.gap = closingGap();
  figures.findingCount = collectTrackFindings(figures.findings, FIGURE_FINDINGS);
  figures.advised = describeClosingStraight(&figures.advice);
  return figures;
}

bool checksClean(const DraftFigures& figures) { return figures.laidOut && figures.findingCount == 0; }
