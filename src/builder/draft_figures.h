// The checker's figures of a draft, live: the draft's section read with the
// game's reader and laid out with its geometry (quietly: their dots and
// messages are not shown), then the figures and problems tavo-check gives.
// Afterwards the global track holds the laid-out draft, for the drawing.
#pragma once

#include <cstdint>

#include "builder/track_draft.h"
#include "plan/track_findings.h"
#include "track/track_check.h"

constexpr int FIGURE_FINDINGS = 12;

struct DraftFigures {
  bool laidOut;          // false: failure says what went wrong
  TrackFinding failure;  // with the line and the part, as the checker says it
  int16_t partCount;
  int32_t totalLengthMm;
  int32_t plateWidthMm;
  int32_t plateHeightMm;
  ClosingGap gap;
  int findingCount;  // also beyond FIGURE_FINDINGS
  TrackFinding findings[FIGURE_FINDINGS];
  bool advised;  // advice holds the straight that closes the track
  TrackFinding advice;
};

DraftFigures measureDraft(const TrackDraft& draft, char digit);

// Whether the draft has no problem at all (it checks clean).
bool checksClean(const DraftFigures& figures);
