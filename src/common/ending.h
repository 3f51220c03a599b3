#pragma once

// What a window does after an event: stays, or the program ends at once. The
// cores return it; only the window's shell ends the process.
enum class Ending { Stay, End };
