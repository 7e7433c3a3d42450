#pragma once

#include "TFileDescriptor.h"

#include <sys/stat.h>

#include <string>

// Files that root acts on at every boot must be ones that nobody else can
// change: each folder from / down, and the file itself, owned by root and
// writable by nobody else. The folders are followed one by one from /, each
// opened from the one above it without following a symbolic link, so that
// what is checked is what is used.
namespace TRootOnlyPath {

// Opens the folder at the absolute path folder. Throws a refusal
// (THelperError) when it or a folder above it is a symbolic link, not root's
// or writable by others; a failure when one cannot be opened.
TFileDescriptor OpenFolder(const std::string& folder);

// Checks the program at the absolute path program, which a rule runs as
// root: a regular file, executable, root's and writable by nobody else, in
// folders that only root may change. Throws a refusal otherwise.
void CheckProgram(const std::string& program);

// Whether the status describes something that only root may change.
bool IsRootOnly(const struct stat& status);

} // namespace TRootOnlyPath
