#pragma once
// The register's schema: numbered steps, each taking the file from the version
// before it to its own. A new file runs them all.

#include <cstdint>
#include <vector>

// The tag in the file's header that marks it as a register ("NRAV").
constexpr std::int32_t kRegisterApplicationId = 0x4e524156;

struct SchemaStep {
    int version; // user_version after the step
    const char* sql;
};

// The steps this program knows, in order; the last one's version is the
// program's schema version.
const std::vector<SchemaStep>& RegisterSchemaSteps();
int CurrentSchemaVersion(const std::vector<SchemaStep>& steps);
