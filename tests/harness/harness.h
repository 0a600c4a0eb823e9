// The headless program driver: starts the platform and the program without a
// screen and lets a test drive it. Filled in by the window layer.
#pragma once
