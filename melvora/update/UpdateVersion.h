#pragma once

#include <QString>

#include <optional>

// Version texts of the program and of an offered update.

// The installed version as the update check uses it: trimmed, then every
// "Version " removed whatever its letter case ("  version 3.2 " -> "3.2").
QString CleanVersionText(const QString &versionText);

// True for dotted decimal numbers: "3", "1.10", "2.0.4". At most eight
// parts of at most nine digits each.
bool IsDottedVersion(const QString &version);

// Compares dotted numbers part by part, numerically (1.10 is newer than 1.9);
// missing parts count as 0, so 1.2 equals 1.2.0. Answers -1, 0 or 1, or
// std::nullopt when either side is not a dotted version.
std::optional<int> CompareVersions(const QString &a, const QString &b);
