#pragma once
// Where the program finds its tables. Beside the program while it runs from
// its build tree; an installed program never writes into its own directory
// (not even when run by root, who may): the asset table that the user changes
// lives with the user, and the print table in the user's cache.

#include <string>

struct TableLocations {
    std::string assetTable;
    std::string vatTable;
    std::string printTable;
};

// The program's own per-user directories, each ending in '/'.
struct UserDirectories {
    std::string data;  // $XDG_DATA_HOME/norvalo/ (default ~/.local/share/norvalo/)
    std::string cache; // $XDG_CACHE_HOME/norvalo/ (default ~/.cache/norvalo/)
};

UserDirectories DefaultUserDirectories();

// True when `programDir` (ending in '/') is the program directory of a build
// tree: the build writes the marker file ".norvalo-build-tree" there, which
// no installation copies.
bool IsBuildTreeProgramDir(const std::string& programDir);

// The tables for `programDir` (ending in '/'). When `inBuildTree`, all
// three are in the program directory. Otherwise the VAT table is read from
// the program directory, the print table is in `user.cache`, and the asset
// table is the user's copy in `user.data`: copied from the program directory
// on first use, and replaced by a newer shipped table only while the user has
// not changed the copy (the stamp "AfA-Tabelle.dbd.stamp" beside it records
// the checksum of the table as it was copied). Makes the user's directories
// as needed; when no copy can be made, the shipped asset table is used.
TableLocations LocateTables(const std::string& programDir, bool inBuildTree,
                            const UserDirectories& user);

// The same for the running program: whether it runs from its build tree
// decides.
TableLocations LocateTables(const std::string& programDir);
