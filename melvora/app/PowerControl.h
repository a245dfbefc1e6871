#pragma once

#include <memory>

// Switching the computer off after a production. The real implementation
// talks to systemd-logind over D-Bus; tests put in their own.
class PowerControl
{
public:
    virtual ~PowerControl() = default;
    virtual bool canHibernate() = 0;
    virtual bool powerOff() = 0;
    virtual bool hibernate() = 0;
    virtual bool suspend() = 0;
};

// org.freedesktop.login1 on the system bus.
std::unique_ptr<PowerControl> MakeLogindPowerControl();

// The choice of the shutdown group: 0 switch off, 1 hibernate, 2 standby.
// Answers whether the request was accepted.
bool ShutdownAfterProduction(int choice, PowerControl &power);
