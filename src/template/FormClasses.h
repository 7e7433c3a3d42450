#pragma once

// Registers every class that the main window's form description names, so
// that the form reader can create its objects.
void RegisterFormClasses();
