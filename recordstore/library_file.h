#pragma once
// Finding a shared library where dlopen would, and checking its file before dlopen
// maps it: a damaged file (cut short by a failed copy or a full disk) would make the
// dynamic loader touch pages beyond the file's end and die with SIGBUS.

#include <string>

// The first file named `fileName` in the directories the dynamic loader searches for
// the program (LD_LIBRARY_PATH, the program's run path with $ORIGIN, the system
// directories); "" when none has it.
std::string FindLibraryFile(const char* fileName);

// True when the file is an ELF file of this machine's class and byte order whose
// program headers, and every segment they describe, lie within the file.
bool IsWholeElfFile(const std::string& path);
