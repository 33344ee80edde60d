#pragma once
// The run report's "ui" section: every control the pointer could press that is on
// screen now (each Selectable on an active object under an enabled canvas), in draw
// order, with its object name, its label (the first non-empty text at or under it),
// whether a press would take, whether a press at its middle reaches it (nothing
// drawn over it takes the press first), and its rectangle as fractions of the screen, x and y
// from the top-left corner. A scripted finger can find a button by name with it.
namespace engine {

class ReportWriter;
class World;

void WriteUiReport(World& world, ReportWriter& writer, const char* key = "ui");

}  // namespace engine
