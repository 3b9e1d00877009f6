// Crash torture: N times a writer is started in a child process, left to work for a
// random time and killed with SIGKILL; after every kill the files it wrote are
// checked.
//   (a) the record-store library writing presets ("Jahr setzen", "Beweglich
//       setzen" on many rows) into a copy of the shipped asset table: the table
//       passes SQLite's integrity check and opens, and every write that returned
//       before the kill is there;
//   (b) the settings file being saved: it is the old or the new file, whole.
// The writer reports through a pipe each write before it starts it and after it
// returned, so the checker knows which writes must be there and which one may be.
//
//   crash_torture KILLS [SEED]
//
// Prints the figures (kills, at which phase, passed) and exits non-zero when any
// check failed.

#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"
#include "platform/profile_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

enum class Event : int32_t { Opened, WriteStarts, WriteReturned };

// One report of the writer. For the table `key` is (id << 8 | field); for the
// settings file it is 0. `value` is the sequence number written.
struct Report {
    Event event;
    int64_t key;
    int64_t value;
};

void report(int fd, Event event, int64_t key, int64_t value) {
    const Report r{event, key, value};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        ::_exit(3);
}

// The writes the checker knows of: the value of each key's last returned write,
// and the write that had started but not returned when the writer died.
struct Known {
    bool killed = false; // false when the writer ended by itself: it failed
    bool opened = false;
    std::map<int64_t, int64_t> returned;
    bool inFlight = false;
    int64_t inFlightKey = 0;
    int64_t inFlightValue = 0;
    int64_t writesReturned = 0;
};

void apply(Known& known, const Report& r) {
    switch (r.event) {
    case Event::Opened:
        known.opened = true;
        break;
    case Event::WriteStarts:
        known.inFlight = true;
        known.inFlightKey = r.key;
        known.inFlightValue = r.value;
        break;
    case Event::WriteReturned:
        known.inFlight = false;
        known.returned[r.key] = r.value;
        ++known.writesReturned;
        break;
    }
}

// Reads reports until `deadline`, or with `drain` until the pipe ends.
void readReports(int fd, std::string& pending, Known& known,
                 std::chrono::steady_clock::time_point deadline, bool drain) {
    for (;;) {
        if (!drain) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return;
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, static_cast<int>(left) + 1) <= 0)
                continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        size_t used = 0;
        for (; pending.size() - used >= sizeof(Report); used += sizeof(Report)) {
            Report r{};
            std::memcpy(&r, pending.data() + used, sizeof r);
            apply(known, r);
        }
        pending.erase(0, used);
    }
}

// Starts `work` in a child with the write end of a pipe, reads its reports (so that
// the pipe never holds it up), kills it after `delay`, and returns what it reported.
template <typename Work> Known runAndKill(std::chrono::microseconds delay, Work work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        std::exit(2);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        work(pipeEnds[1]);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    Known known;
    std::string pending;
    readReports(pipeEnds[0], pending, known, std::chrono::steady_clock::now() + delay, false);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    known.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The rest of what it wrote before it died.
    readReports(pipeEnds[0], pending, known, {}, true);
    ::close(pipeEnds[0]);
    return known;
}

bool copyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = in && out;
    char buffer[65536];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, n, out) == n;
    if (in)
        std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    return ok;
}

// ---- (a) the asset table -------------------------------------------------------

constexpr int32_t kYearsField = 2;
constexpr int32_t kMovableField = 5;

int64_t keyOf(int32_t id, int32_t field) {
    return (static_cast<int64_t>(id) << 8) | field;
}

std::vector<int32_t> allNodes(int32_t db) {
    int32_t count = 0;
    int32_t* list = nullptr;
    std::vector<int32_t> ids;
    if (KALMIR_GetCategoryChildList(db, -2, 0, 0, 1, 0, &count, &list, 3, nullptr, 0) > 0)
        ids.assign(list, list + count);
    KALMIR_GetCategoryDeleteChildList(list);
    return ids;
}

// The value a sequence number is written as: the years as they stand, the
// movable flag as its last bit. The sequence stays readable from the years.
std::string textOf(int32_t field, int64_t value) {
    return field == kYearsField ? std::to_string(value) : std::to_string(value & 1);
}

// The writer: presses "Jahr setzen" and "Beweglich setzen" on many rows, one
// write per row as the window does, for ever.
void writePresets(int fd, const std::string& table, int64_t firstValue, uint32_t seed) {
    const int32_t db = KALMIR_OpenDB(
        table.c_str(), open_flag::kWritable, open_flag::kMustExist, open_flag::kReserved,
        open_flag::kReserved, open_flag::kUnchecked, open_flag::kReserved, open_flag::kReserved);
    if (db <= 0)
        ::_exit(4);
    report(fd, Event::Opened, 0, 0);
    const std::vector<int32_t> ids = allNodes(db);
    std::mt19937 random(seed);
    for (int64_t value = firstValue;; ++value) {
        const int32_t field = random() % 2 ? kYearsField : kMovableField;
        // A selection of many rows, starting anywhere.
        const size_t first = random() % ids.size();
        const size_t rows = 1 + random() % 40;
        for (size_t i = 0; i < rows; ++i) {
            const int32_t id = ids[(first + i) % ids.size()];
            report(fd, Event::WriteStarts, keyOf(id, field), value);
            if (KALMIR_SetData(db, field, textOf(field, value).c_str(), id, 0, 0, 0) != 1)
                ::_exit(5);
            report(fd, Event::WriteReturned, keyOf(id, field), value);
        }
    }
}

std::string integrityOf(const std::string& table) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(table.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

struct Figures {
    int kills = 0;
    int passed = 0;
    std::map<std::string, int> phases;
    int64_t writesConfirmed = 0;
    int inFlightFound = 0;
    int leftovers = 0;
};

void printFigures(const char* what, const Figures& f) {
    std::printf("%s: %d kills, %d passed; writes confirmed %lld, in-flight write found "
                "written %d",
                what, f.kills, f.passed, static_cast<long long>(f.writesConfirmed),
                f.inFlightFound);
    if (f.leftovers > 0)
        std::printf(", temporary files left by a kill %d", f.leftovers);
    std::printf("\n  killed:");
    for (const auto& [phase, count] : f.phases)
        std::printf(" %s %d;", phase.c_str(), count);
    std::printf("\n");
}

bool tortureTable(const std::string& shipped, const std::string& dir, int kills,
                  std::mt19937& random, Figures& figures) {
    const std::string table = dir + "/AfA-Tabelle.dbd";
    if (!copyFile(shipped, table)) {
        std::fprintf(stderr, "cannot copy %s\n", shipped.c_str());
        return false;
    }
    // What the table must hold: every confirmed write, across all rounds.
    std::map<int64_t, std::string> expected;
    int64_t nextValue = 1000;
    bool allPassed = true;
    for (int round = 0; round < kills; ++round) {
        const auto delay = std::chrono::microseconds(random() % 300000);
        const auto seed = static_cast<uint32_t>(random());
        const Known known =
            runAndKill(delay, [&](int fd) { writePresets(fd, table, nextValue, seed); });
        ++figures.kills;
        std::string phase = !known.opened    ? "while opening"
                            : known.inFlight ? (known.inFlightKey & 0xff) == kYearsField
                                                   ? "in a \"Jahr setzen\" write"
                                                   : "in a \"Beweglich setzen\" write"
                                             : "between writes";
        ++figures.phases[phase];
        figures.writesConfirmed += known.writesReturned;

        bool ok = known.killed;
        if (!ok)
            std::fprintf(stderr, "round %d: the writer failed by itself\n", round);
        const std::string integrity = integrityOf(table);
        if (integrity != "ok") {
            std::fprintf(stderr, "round %d: integrity check: %s\n", round, integrity.c_str());
            ok = false;
        }
        for (const auto& [key, value] : known.returned)
            expected[key] = textOf(static_cast<int32_t>(key & 0xff), value);
        // Opened as the program opens it, with the integrity check.
        const int32_t db = KALMIR_OpenDB(
            table.c_str(), open_flag::kReadOnly, open_flag::kMustExist, open_flag::kReserved,
            open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
        if (db <= 0) {
            std::fprintf(stderr, "round %d: the table does not open\n", round);
            ok = false;
        }
        const auto storedText = [db](int64_t key) {
            const char* stored = KALMIR_GetData(db, static_cast<int32_t>(key & 0xff),
                                                static_cast<int32_t>(key >> 8), 0, 0);
            return std::string(stored ? stored : "<none>");
        };
        const std::string inFlightText =
            textOf(static_cast<int32_t>(known.inFlightKey & 0xff), known.inFlightValue);
        for (auto& [key, text] : expected) {
            if (db <= 0)
                break;
            const std::string actual = storedText(key);
            if (actual == text)
                continue;
            // The write the writer had started may have made it.
            if (known.inFlight && key == known.inFlightKey && actual == inFlightText) {
                text = actual;
                ++figures.inFlightFound;
                continue;
            }
            std::fprintf(stderr, "round %d: key %lld holds \"%s\", expected \"%s\"\n", round,
                         static_cast<long long>(key), actual.c_str(), text.c_str());
            ok = false;
        }
        // A first write of a key that may have made it: from now on it must stay.
        if (db > 0 && known.inFlight && !expected.count(known.inFlightKey) &&
            storedText(known.inFlightKey) == inFlightText) {
            expected[known.inFlightKey] = inFlightText;
            ++figures.inFlightFound;
        }
        if (db > 0)
            KALMIR_CloseDB(db);
        nextValue += 1000000;
        figures.passed += ok ? 1 : 0;
        allPassed = allPassed && ok;
    }
    return allPassed;
}

// ---- (b) the settings file -----------------------------------------------------

constexpr const char* kKeys[] = {"MEMO",  "STEUERN", "BRUTTO",    "BETRAG",
                                 "DATUM", "LINEAR",  "BEWEGLICH", "JAHRE"};

// Version `value` of the settings: every key carries the version, so a file mixed
// from two versions or cut short shows.
void writeVersion(platform::ProfileFile& profile, int64_t value) {
    for (const char* key : kKeys)
        profile.writeString("MAIN", key, std::to_string(value) + "," + key);
}

// -1 when the file is not one whole version.
int64_t versionOf(const std::string& path) {
    const platform::ProfileFile profile(path);
    const std::string first = profile.getString("MAIN", kKeys[0], "");
    const int64_t value = std::atoll(first.c_str());
    for (const char* key : kKeys)
        if (profile.getString("MAIN", key, "") != std::to_string(value) + "," + key)
            return -1;
    return value;
}

void saveSettings(int fd, const std::string& path, int64_t firstValue) {
    report(fd, Event::Opened, 0, 0);
    for (int64_t value = firstValue;; ++value) {
        platform::ProfileFile profile(path);
        writeVersion(profile, value);
        report(fd, Event::WriteStarts, 0, value);
        if (!profile.save())
            ::_exit(6);
        report(fd, Event::WriteReturned, 0, value);
    }
}

int removeTemporaryFiles(const std::string& dir, const std::string& name) {
    int removed = 0;
    DIR* listing = ::opendir(dir.c_str());
    while (dirent* entry = listing ? ::readdir(listing) : nullptr) {
        const std::string file = entry->d_name;
        if (file != name && file.rfind(name + ".", 0) == 0) {
            ::unlink((dir + "/" + file).c_str());
            ++removed;
        }
    }
    if (listing)
        ::closedir(listing);
    return removed;
}

bool tortureSettings(const std::string& dir, int kills, std::mt19937& random, Figures& figures) {
    const std::string name = "norvalo.INI";
    const std::string path = dir + "/" + name;
    {
        platform::ProfileFile first(path);
        writeVersion(first, 1);
        if (!first.save())
            return false;
    }
    int64_t current = 1;
    int64_t nextValue = 1000;
    bool allPassed = true;
    for (int round = 0; round < kills; ++round) {
        const auto delay = std::chrono::microseconds(random() % 60000);
        const Known known = runAndKill(delay, [&](int fd) { saveSettings(fd, path, nextValue); });
        ++figures.kills;
        ++figures.phases[known.inFlight ? "during a save" : "between saves"];
        figures.writesConfirmed += known.writesReturned;
        const auto last = known.returned.find(0);
        if (last != known.returned.end())
            current = last->second;
        const int64_t found = versionOf(path);
        bool ok = found == current;
        if (!known.killed)
            std::fprintf(stderr, "round %d: the writer failed by itself\n", round);
        if (!ok && known.inFlight && found == known.inFlightValue) {
            ok = true;
            ++figures.inFlightFound;
        }
        if (!ok)
            std::fprintf(stderr, "round %d: settings file is version %lld, expected %lld\n", round,
                         static_cast<long long>(found), static_cast<long long>(current));
        ok = ok && known.killed;
        current = found;
        figures.leftovers += removeTemporaryFiles(dir, name);
        nextValue += 1000000;
        figures.passed += ok ? 1 : 0;
        allPassed = allPassed && ok;
    }
    return allPassed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s KILLS [SEED]\n", argv[0]);
        return 2;
    }
    const int kills = std::atoi(argv[1]);
    const auto seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10))
                               : std::random_device{}();
    std::printf("crash torture: %d kills of each writer, seed %u\n", kills, seed);
    std::mt19937 random(seed);

    char dirTemplate[] = "/tmp/crash-torture-XXXXXX";
    const char* made = ::mkdtemp(dirTemplate);
    if (!made)
        return 2;
    const std::string dir = made;

    Figures table;
    const bool tableOk = tortureTable(KALMIR_SHIPPED_ASSET_TABLE, dir, kills, random, table);
    printFigures("asset table", table);
    Figures settings;
    const bool settingsOk = tortureSettings(dir, kills, random, settings);
    printFigures("settings file", settings);

    std::error_code removeError;
    std::filesystem::remove_all(dir, removeError);
    const bool allOk = tableOk && settingsOk;
    std::printf("%s\n", allOk ? "PASS" : "FAIL");
    return allOk ? 0 : 1;
}
