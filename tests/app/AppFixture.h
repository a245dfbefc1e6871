#pragma once

#include "app/AppContext.h"
#include "app/PowerControl.h"
#include "util/ScriptedDialogs.h"

#include "TestSupport.h"

#include <QDir>

// A fresh user account: an empty home with its own XDG folders, and a
// program folder holding a copy of the shipped data (plus a stand-in
// player, so its installation can be checked).
class FakePower : public PowerControl
{
public:
    bool hibernateOk = false;
    QStringList calls;
    bool canHibernate() override { return hibernateOk; }
    bool powerOff() override { calls << "PowerOff"; return true; }
    bool hibernate() override { calls << "Hibernate"; return true; }
    bool suspend() override { calls << "Suspend"; return true; }
};

struct FreshAccount {
    testsupport::TempFolder home;
    testsupport::TempFolder program;

    FreshAccount();
    // Start-up as the program does it, under a program file name.
    void start(AppContext &ctx, const QString &programName, const QString &locale = "de_DE");
    SystemLocations where() const;
    QString programFolder() const { return program.path() + "/"; }
};

void copyTree(const QString &from, const QString &to);
