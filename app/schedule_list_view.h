#pragma once

#include "calc/schedule.h"

namespace platform {
class ListCtrl;
}

// Shows schedules in a list control.
class ScheduleListView : public ScheduleList {
public:
    explicit ScheduleListView(platform::ListCtrl* list) : m_list(list) {}

    void addGridLinesAndFullRowSelect() override;
    int columnCount() const override;
    void insertColumn(int index, const ScheduleColumn& column) override;
    void deleteAllRows() override;
    void appendRow(const ScheduleRowTexts& texts) override;

private:
    int widthFor(const ScheduleColumn& column) const;

    platform::ListCtrl* m_list;
};
