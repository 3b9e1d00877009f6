#pragma once
// Where the register lives, and where its backups go.

#include <string>

// $XDG_DATA_HOME/norvalo/Anlagenverzeichnis.sqlite (default ~/.local/share/...).
std::string DefaultRegisterPath();

// The file a command works on: the explicit path if given, else the
// environment's NORVALO_VERZEICHNIS, else the default.
std::string ChooseRegisterPath(const std::string& explicitPath);

// $XDG_DATA_HOME/norvalo/Sicherungen/<file name of registerPath>.
std::string BackupDirectoryFor(const std::string& registerPath);
