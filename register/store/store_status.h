#pragma once
// What a register operation came to: done, or why not, with one German message
// for the user. The kinds map onto the command line's exit codes.

#include <string>
#include <utility>

enum class StoreFailure {
    None,
    File,      // missing, not a regular file, unreadable, not a database, disk full
    Foreign,   // a database of another program
    ReadOnly,  // the file cannot be written (or is of a newer version)
    Busy,      // another program holds the file
    NotFound,  // no such asset
    Invalid,   // input the schema refuses
    Refused,   // a rule refuses the change (locked year, duplicate number, nothing to undo)
    Conflict,  // changed elsewhere since it was read
    Integrity, // a check of the file failed
};

struct StoreStatus {
    StoreFailure failure = StoreFailure::None;
    std::string message;

    static StoreStatus done() { return {}; }
    static StoreStatus failed(StoreFailure failure, std::string message) {
        return {failure, std::move(message)};
    }
    bool ok() const { return failure == StoreFailure::None; }
    explicit operator bool() const { return ok(); }
};
