#pragma once
// Registers the widgets, pop-ups and indicators by name, with the operations their
// buttons bind to, and points world-following UI at the screen stack's canvas.
void RegisterWidgetComponents();
