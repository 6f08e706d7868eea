/*
 * Keeps logged events in memory, repeats included, so a test can compare names() for order alone
 * or read events for the parameters too. User properties are dropped.
 */
#pragma once

#include "app/core/EventManager.h"

#include <QStringList>

#include <utility>
#include <vector>

// The analytics events a test's code logs, in order.
struct RecordedEvents : vellumin::EventManagerProtocol {
    std::vector<std::pair<QString, QVariantMap>> events;
    void logEvent(const QString& name, const QVariantMap& parameters) override { events.emplace_back(name, parameters); }
    void setUserProperty(const QString&, const QString&) override {}
    QStringList names() const
    {
        QStringList list;
        for (const auto& event : events)
            list << event.first;
        return list;
    }
};
