#pragma once
// How the register's window shows amounts, days and the words of an asset.

#include "register/asset.h"
#include "register/asset_years.h"

#include <QString>

#include <optional>

// 1750000 → "17.500,00"; -50 → "-0,50".
QString RegisterAmountText(Cents cents);
// "1.234,56", "1234,56", "1234" → cents; nothing for other text.
std::optional<Cents> ParseRegisterAmount(const QString& text);
// "31.08.2025" (or "31.8.2025") → 20250831; nothing for other text or no such day.
std::optional<RegisterDay> ParseRegisterDayText(const QString& text);
// 20250910 → "10.09.2025".
QString RegisterDayText(RegisterDay day);
// "5 Jahre", "1 Jahr", "42 Monate"; a dash where the kind has no useful life.
QString UsefulLifeText(const Asset& asset);
// "degressiv", "linear", "GWG", "Sammelposten", "Einjahres-AfA", "E-Fahrzeug".
QString MethodText(const Asset& asset);
QString StatusText(AssetStatus status);
QString GroupText(AssetGroup group);
