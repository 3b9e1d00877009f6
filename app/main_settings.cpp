#include "app/main_settings.h"

#include "platform/profile_file.h"

namespace {
constexpr const char* kSection = "MAIN";
}

MainSettings ReadMainSettings(const platform::ProfileFile& profile) {
    MainSettings s;
    s.memo = profile.getInt(kSection, "MEMO", s.memo);
    s.vatIndex = profile.getInt(kSection, "STEUERN", s.vatIndex);
    s.gross = profile.getInt(kSection, "BRUTTO", s.gross);
    s.amount = profile.getString(kSection, "BETRAG", s.amount);
    s.date = profile.getString(kSection, "DATUM", s.date);
    s.linear = profile.getInt(kSection, "LINEAR", s.linear);
    s.movable = profile.getInt(kSection, "BEWEGLICH", s.movable);
    s.years = profile.getString(kSection, "JAHRE", s.years);
    s.byLaw = profile.getInt(kSection, "RECHTSSTAND", s.byLaw);
    s.assetType = profile.getInt(kSection, "ANLAGEGUT", s.assetType);
    return s;
}

void WriteMainSettings(platform::ProfileFile& profile, const MainSettings& s) {
    profile.writeInt(kSection, "MEMO", s.memo);
    profile.writeInt(kSection, "STEUERN", s.vatIndex);
    profile.writeInt(kSection, "BRUTTO", s.gross);
    profile.writeString(kSection, "BETRAG", s.amount);
    profile.writeString(kSection, "DATUM", s.date);
    profile.writeInt(kSection, "LINEAR", s.linear);
    profile.writeInt(kSection, "BEWEGLICH", s.movable);
    profile.writeString(kSection, "JAHRE", s.years);
    profile.writeInt(kSection, "RECHTSSTAND", s.byLaw);
    profile.writeInt(kSection, "ANLAGEGUT", s.assetType);
}

int VatIndexToSave(int shownIndex, int savedIndex) {
    return shownIndex >= 0 ? shownIndex : savedIndex;
}

int AssetTypeToSave(int shownId, int savedId, bool listFilled) {
    return listFilled ? shownId : savedId;
}
