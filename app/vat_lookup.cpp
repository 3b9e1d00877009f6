#include "app/vat_lookup.h"

#include "calc/vat_rate.h"
#include "kalmir/table_fields.h"
#include "platform/clock.h"
#include "recordstore/kalmir_dll.h"

int32_t g_hVatDb = 0;

namespace {

std::string fieldText(int32_t recordId, int32_t field) {
    const char* text = g_kalmirDll.KALMIR_GetData(g_hVatDb, field, recordId, 1, 0);
    return text ? std::string(text) : std::string();
}

} // namespace

double LookupVatRate(int32_t recordId) {
    VatRateFields fields;
    if (g_kalmirDll.m_bLoaded) {
        fields.rate1 = fieldText(recordId, vat_field::kRate1);
        fields.rate2 = fieldText(recordId, vat_field::kRate2);
        fields.validFrom1 = fieldText(recordId, vat_field::kValidFrom1);
        fields.validFrom2 = fieldText(recordId, vat_field::kValidFrom2);
    }
    return ChooseVatRate(fields, platform::now());
}
