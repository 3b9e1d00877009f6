// Entry points for records, categories, field texts and field definitions.

#include "kalmir/kalmir.h"
#include "kalmir/last_error.h"
#include "kalmir/table_registry.h"

#include <cstring>

using namespace kalmir;

namespace {

Table* findTable(int32_t hDB) {
    return TableRegistry::instance().find(hDB);
}

Table* findWritableTable(int32_t hDB) {
    return TableRegistry::instance().findWritable(hDB);
}

bool validField(int32_t field) {
    return field >= 0 && field < KALMIR_MAX_FIELDS;
}

std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace

extern "C" {

int32_t KALMIR_AddField(int32_t hDB, const PrintFieldDef* def, int32_t nField,
                        int32_t /*reserved*/) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return 0;
    if (!def)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    if (!validField(nField))
        return fail(KALMIR_ERROR_INVALID_FIELD, 0);
    FieldDefinition definition;
    definition.index = nField;
    definition.shortName = textOf(def->pszShortName);
    definition.heading = textOf(def->pszHeading);
    definition.align = def->nAlign <= 2 ? static_cast<FieldAlign>(def->nAlign) : FieldAlign::Left;
    definition.numberKind =
        def->nNumberKind <= 2 ? static_cast<NumberKind>(def->nNumberKind) : NumberKind::Text;
    if (!table->defineField(definition))
        return fail(KALMIR_ERROR_IO, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_GetFieldSize(int32_t hDB) {
    Table* table = findTable(hDB);
    if (!table)
        return -1;
    clearLastError();
    const auto& fields = table->fieldDefinitions();
    return fields.empty() ? 0 : fields.back().index + 1;
}

const char* KALMIR_GetFieldName(int32_t hDB, int32_t nField) {
    Table* table = findTable(hDB);
    if (!table)
        return nullptr;
    const FieldDefinition* definition = table->fieldDefinition(nField);
    if (!definition)
        return fail<const char*>(KALMIR_ERROR_INVALID_FIELD, nullptr);
    clearLastError();
    return definition->shortName.c_str();
}

int32_t KALMIR_GetFieldInfo(int32_t hDB, int32_t nField, PrintFieldDef* def) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    const FieldDefinition* definition = table->fieldDefinition(nField);
    if (!definition)
        return fail(KALMIR_ERROR_INVALID_FIELD, 0);
    if (!def)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    std::memset(def, 0, sizeof *def);
    def->nAlign = static_cast<uint16_t>(definition->align);
    def->nReserved8 = -1;
    def->nNumberKind = static_cast<uint16_t>(definition->numberKind);
    def->pszShortName = definition->shortName.c_str();
    def->pszHeading = definition->heading.c_str();
    clearLastError();
    return 1;
}

int32_t KALMIR_GetFieldIndex(int32_t hDB, const char* shortName) {
    Table* table = findTable(hDB);
    if (!table)
        return -1;
    for (const auto& definition : table->fieldDefinitions())
        if (shortName && definition.shortName == shortName) {
            clearLastError();
            return definition.index;
        }
    return fail(KALMIR_ERROR_INVALID_FIELD, -1);
}

int32_t KALMIR_HasSameDataFields(int32_t hDB1, int32_t hDB2) {
    Table* first = findTable(hDB1);
    Table* second = findTable(hDB2);
    if (!first || !second)
        return 0;
    clearLastError();
    return first->fieldDefinitions() == second->fieldDefinitions() ? 1 : 0;
}

int32_t KALMIR_AddRecord(int32_t hDB, int32_t parentId, int32_t /*r1*/, int32_t /*r2*/,
                         int32_t /*r3*/, int32_t afterId, int32_t /*r5*/, int32_t /*r6*/) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return -1;
    const int32_t id = table->addNode(parentId, false, "", afterId);
    if (id < 0)
        return fail(KALMIR_ERROR_INVALID_ID, -1);
    clearLastError();
    return id;
}

int32_t KALMIR_AddCategory(int32_t hDB, int32_t parentId, const char* name, int32_t afterId) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return -1;
    const int32_t id = table->addNode(parentId, true, textOf(name), afterId);
    if (id < 0)
        return fail(KALMIR_ERROR_INVALID_ID, -1);
    clearLastError();
    return id;
}

int32_t KALMIR_DuplicateRecord(int32_t hDB, int32_t id) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return -1;
    table->refreshIfChangedElsewhere();
    const int32_t index = table->indexOf(id);
    if (index <= 0 || table->tree().isCategory(index))
        return fail(KALMIR_ERROR_INVALID_ID, -1);
    const auto texts = table->file().fieldTexts(id);
    const int32_t parent = table->tree().parentOf(index);
    int32_t copy = -1;
    const std::string name = table->tree().nameOf(index);
    const int32_t parentId = table->tree().idAt(parent);
    copy = table->addNode(parentId, false, name, id);
    if (copy < 0)
        return fail(KALMIR_ERROR_IO, -1);
    for (const auto& [field, text] : texts)
        table->writeFieldText(copy, field, text);
    clearLastError();
    return copy;
}

int32_t KALMIR_DeleteRecord(int32_t hDB, int32_t id, int32_t flags, int32_t /*r1*/, int32_t /*r2*/,
                            int32_t /*r3*/) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return -1;
    const int32_t deleted = table->deleteNodes(id, flags & 7);
    if (deleted < 0)
        return fail(table->indexOf(id) < 0 ? KALMIR_ERROR_INVALID_ID
                                           : table->writeError(KALMIR_ERROR_REFUSED),
                    -1);
    clearLastError();
    return deleted;
}

int32_t KALMIR_EmptyData(int32_t hDB, int32_t mode) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return 0;
    if (!table->empty(mode != 0))
        return fail(KALMIR_ERROR_IO, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_SetData(int32_t hDB, int32_t nField, const char* text, int32_t id, int32_t /*r1*/,
                       int32_t /*r2*/, int32_t /*r3*/) {
    Table* table = findWritableTable(hDB);
    if (!table)
        return 0;
    if (!validField(nField))
        return fail(KALMIR_ERROR_INVALID_FIELD, 0);
    if (table->indexOf(id) < 0)
        table->refreshIfChangedElsewhere();
    if (table->indexOf(id) <= 0)
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    if (!table->writeFieldText(id, nField, textOf(text)))
        return fail(table->writeError(KALMIR_ERROR_IO), 0);
    clearLastError();
    return 1;
}

const char* KALMIR_GetData(int32_t hDB, int32_t nField, int32_t id, int32_t /*f1*/,
                           int32_t /*f2*/) {
    Table* table = findTable(hDB);
    if (!table)
        return nullptr;
    if (!validField(nField))
        return fail<const char*>(KALMIR_ERROR_INVALID_FIELD, nullptr);
    if (table->indexOf(id) <= 0)
        return fail<const char*>(KALMIR_ERROR_INVALID_ID, nullptr);
    clearLastError();
    return table->keepText(table->fieldText(id, nField).value_or(std::string()));
}

int32_t KALMIR_HasMember(int32_t hDB, int32_t id) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    clearLastError();
    return table->indexOf(id) > 0 ? 1 : 0;
}

int32_t KALMIR_HasDataMember(int32_t hDB, int32_t id, int32_t nField) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    if (!validField(nField))
        return fail(KALMIR_ERROR_INVALID_FIELD, 0);
    if (table->indexOf(id) <= 0)
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    clearLastError();
    return table->fieldText(id, nField).value_or(std::string()).empty() ? 0 : 1;
}

int32_t KALMIR_Seek(int32_t hDB, int32_t nField, const char* text, int32_t afterId) {
    Table* table = findTable(hDB);
    if (!table)
        return -1;
    if (!validField(nField))
        return fail(KALMIR_ERROR_INVALID_FIELD, -1);
    if (!text)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, -1);
    const NodeTree& tree = table->tree();
    bool started = afterId == -1;
    for (int32_t n : tree.descendantsOf(NodeTree::kRoot)) {
        if (!started) {
            started = tree.idAt(n) == afterId;
            continue;
        }
        if (!tree.isCategory(n) && table->fieldText(tree.idAt(n), nField) == std::string(text)) {
            clearLastError();
            return tree.idAt(n);
        }
    }
    return fail(KALMIR_ERROR_INVALID_ID, -1);
}

int32_t KALMIR_Compare(int32_t hDB, int32_t id1, int32_t id2, int32_t nField) {
    Table* table = findTable(hDB);
    if (!table)
        return 0;
    if (!validField(nField))
        return fail(KALMIR_ERROR_INVALID_FIELD, 0);
    if (table->indexOf(id1) <= 0 || table->indexOf(id2) <= 0)
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    const std::string a = table->fieldText(id1, nField).value_or(std::string());
    const std::string b = table->fieldText(id2, nField).value_or(std::string());
    clearLastError();
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // extern "C"
