#pragma once

// Suspends the thread between two passes of the frame loop.
void PauseMilliseconds(int milliseconds);
