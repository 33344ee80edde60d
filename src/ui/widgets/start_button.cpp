/*
 * Writes one fixed info message to the log per press.
 */
#include "ui/widgets/start_button.h"

#include "platform/core/log.h"

void StartButton::OnMouseDown() { engine::Log::Info(PRESSED_MESSAGE); }
