#include "flow/end_report.h"

#include <cstdint>

#include "plan/track_drawing.h"
#include "support/console.h"
#include "track/track.h"
#include "track/track_geometry.h"

namespace {

constexpr int RADIUS_CLASSES = 4;

// The outer edge of a class-k curve as the plan draws it: the centre-line
// radius plus the curve band's half width (k * 157 + 60).
int outerRadius(int radiusClass) { return classRadius(static_cast<int16_t>(radiusClass)) + CURVE_HALF_WIDTH; }

}  // namespace

void printEndReport(float framesPerSecond, char trackDigit) {
  conPrintf("\nComputerleistung:  %d Bilder pro Sekunde", static_cast<int>(framesPerSecond));
  conPrintf("\n\nBahn %c:  ", trackDigit);
  // The closing text is the user's own: printed literally, '%' included.
  conWriteOutside(sectionCursor);
  // Widened so that no length can overflow the rounding; the result is the same.
  long long metres = (static_cast<long long>(track.totalLength) + 500) / 1000;
  conPrintf("\nGesamt - Streckenl\x84nge:  ca. %lldm\n", metres);
  conWrite("\nDie ganzen Striche am Plan-Rand sind je 1m lang.");
  conPrintf("\nFahrbahnbreite: %dmm.  Kurvenradien: ", static_cast<int>(TRACK_WIDTH));
  for (int k = 1; k <= RADIUS_CLASSES; ++k) {
    if (track.leftArcDegrees[k] > 0 || track.rightArcDegrees[k] > 0) {
      conPrintf(k < RADIUS_CLASSES ? "%dmm, " : "%dmm. ", outerRadius(k));
    }
  }
}
