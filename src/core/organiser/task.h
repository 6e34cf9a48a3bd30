#pragma once

#include "data/orecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a task list shows of one task.
struct TTaskRow {
    int id = 0;
    QString desc;
    QString priority;
    double date = 0; // due, with its time of day
    bool completed = false;
    QString notes;
};

// One task of the organiser's to-do list (a row of `otodo`). Completed is stored as -1 (done)
// or 0 and read as done for any number but 0.
class TTask : public TORecord {
public:
    QString priority;
    double date = 0;
    QString desc;
    QString notes;
    bool completed = false;

    // "Normal", "High", "Medium", "Low": the priority choices, in this order.
    static QStringList Priorities();

    // Appends a row; returns its id.
    int Add(const QString& priority, const QString& desc, bool completed, double date,
            const QString& notes);
    // Every field from the row; zeros and empty texts (id 0) when there is none.
    void Load(int rowId);
    // Writes the row of the object's id; a task deleted meanwhile is stored as a new row (id
    // then holds it), so what the user wrote is never dropped.
    void Update(const QString& priority, const QString& desc, bool completed, double date,
                const QString& notes);
    static void Delete(int rowId);

    enum class Filter { All, Completed, Incomplete };
    // The tasks that pass the filter, by due date.
    static QList<TTaskRow> List(Filter filter);
};
