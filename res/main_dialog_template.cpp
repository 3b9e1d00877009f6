#include "res/main_dialog_template.h"

#include <array>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
constexpr bool shown = true;
constexpr bool hidden = false;

// clang-format off
constexpr std::array<ControlTemplate, 57> kControls = {{
    {1,    ControlKind::DefaultPushButton, "Beenden", 609, 325, 50, 14, shown},
    {1000, ControlKind::GroupBox, "", 88, 45, 242, 245, shown},
    {1010, ControlKind::SortedDropDownList, "", 139, 30, 190, 255, shown},
    {-1,   ControlKind::Label, "Alphabetisch:", 90, 32, 44, 8, shown},
    {-1,   ControlKind::Label, "Anlagekonto:", 91, 262, 48, 8, hidden},
    {1011, ControlKind::SortedDropDownList, "", 141, 261, 190, 138, hidden},
    {1001, ControlKind::PushButton, "Anlagekonto setzen", 74, 89, 74, 14, hidden},
    {1013, ControlKind::CheckBox, "Mit Unterkategorien", 91, 328, 75, 10, shown},
    {1003, ControlKind::Edit, "", 584, 29, 58, 14, shown},
    {-1,   ControlKind::Label, "Abschreibung in Jahren:", 499, 32, 79, 8, shown},
    {1034, ControlKind::CheckBox, "Linear abschreiben", 377, 85, 76, 10, shown},
    {1006, ControlKind::ListView, "", 344, 119, 297, 171, shown},
    {-1,   ControlKind::Label, "Datum:", 343, 32, 26, 8, shown},
    {1009, ControlKind::Edit, "", 377, 29, 50, 14, shown},
    {-1,   ControlKind::Label, "Betrag:", 343, 48, 24, 8, shown},
    {1012, ControlKind::Edit, "", 377, 45, 50, 14, shown},
    {1035, ControlKind::CheckBox, "Bewegliches Wirtschaftsgut", 377, 63, 99, 10, shown},
    {-1,   ControlKind::Label, "(gilt für beweglich).", 167, 329, 146, 8, shown},
    {1002, ControlKind::PushButton, "Jahr setzen", 176, 312, 74, 14, shown},
    {-1,   ControlKind::Label, "Abschreibungsplan:", 343, 106, 65, 8, shown},
    {-1,   ControlKind::Label, "Bewegliche Wirtschaftsgüter sind nicht: Gebäude, Gebäudeteile, Grund- und Boden.", 389, 74, 269, 10, shown},
    {1004, ControlKind::PushButton, "Beweglich setzen", 91, 312, 74, 14, shown},
    {-1,   ControlKind::Label, "Konto:", 90, 67, 22, 8, hidden},
    {1017, ControlKind::SortedDropDownList, "", 138, 65, 141, 218, hidden},
    {-1,   ControlKind::Label, "Titel:", 79, 39, 24, 8, hidden},
    {1016, ControlKind::Edit, "", 82, 49, 200, 14, hidden},
    {-1,   ControlKind::Label, "Auswahl:", 343, 262, 31, 8, hidden},
    {1018, ControlKind::SortedDropDownList, "", 377, 260, 222, 218, hidden},
    {1007, ControlKind::PushButton, "Neu", 617, 263, 50, 14, hidden},
    {1008, ControlKind::PushButton, "Löschen", 560, 278, 50, 14, hidden},
    {1041, ControlKind::CheckBox, "Brutto", 459, 47, 35, 10, shown},
    {1019, ControlKind::SortedDropDownList, "", 584, 45, 58, 89, shown},
    {-1,   ControlKind::Label, "Steuern:", 500, 48, 34, 8, shown},
    {1014, ControlKind::PushButton, "Ändern", 617, 247, 50, 14, hidden},
    {-1,   ControlKind::Label, "Aktion:", 343, 278, 23, 8, hidden},
    {1048, ControlKind::DropDownList, "", 377, 276, 196, 72, hidden},
    {1015, ControlKind::PushButton, "Bearbeiten...", 578, 276, 50, 14, hidden},
    {1020, ControlKind::PushButton, "Deaktivieren", 573, 276, 50, 14, hidden},
    {1043, ControlKind::CheckBox, "Erinnerungswert buchen", 459, 85, 93, 10, shown},
    {1049, ControlKind::PushButton, "Drucken...", 410, 105, 50, 11, shown},
    {-1,   ControlKind::EtchedLine, "", 344, 100, 302, 1, shown},
    {-1,   ControlKind::EtchedLine, "", 398, 255, 233, 1, hidden},
    {-1,   ControlKind::EtchedLine, "", 88, 295, 242, 1, shown},
    {-1,   ControlKind::Label, "Voreinstellungen bearbeiten:", 91, 300, 143, 8, shown},
    {-1,   ControlKind::EtchedLine, "", 344, 295, 302, 1, shown},
    {1021, ControlKind::PushButton, "Drucken", 617, 278, 50, 14, hidden},
    {1042, ControlKind::ClientEdgeStatic, "Static", 7, 2, 60, 334, shown},
    {2000, ControlKind::OwnerDrawButton, "Button1", 99, 5, 100, 14, shown},
    {-1,   ControlKind::Icon, "", 74, 2, 21, 20, shown},
    {-1,   ControlKind::Label, "Einfach weniger zahlen: Versicherungsvergleich bei", 227, 12, 168, 8, hidden},
    {2001, ControlKind::OwnerDrawButton, "Button1", 393, 11, 60, 9, hidden},
    {-1,   ControlKind::GroupBox, "", 345, 297, 256, 43, shown},
    {2007, ControlKind::OwnerDrawButton, "", 455, 315, 58, 9, shown},
    {-1,   ControlKind::CentredLabel, "Ein Programm von Norvalo, Rechenwerkzeuge für die Buchhaltung", 349, 304, 237, 9, shown},
    {-1,   ControlKind::Label, "Norvalo", 401, 316, 52, 8, shown},
    {-1,   ControlKind::CentredLabel, "Alle Angaben ohne Gewährleistung.", 353, 328, 238, 8, shown},
    {-1,   ControlKind::EtchedLine, "", 88, 25, 554, 1, shown},
}};
// clang-format on

} // namespace

const platform::DialogTemplate kMainDialogTemplate = {
    "Norvalo Version " NORVALO_VERSION, "MS Sans Serif", 8, 667, 346, kControls,
};
