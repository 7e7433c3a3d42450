#pragma once

// Creates the program's application object once, on the offscreen platform,
// for the fuzz targets whose readers build documents or widgets.
void StartFuzzApplication(int* argc, char*** argv);
