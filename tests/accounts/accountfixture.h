#pragma once

#include "accounts/account.h"
#include "clientdbfixture.h"
#include "data/dayserial.h"

#include <QDate>
#include <QTime>

// Transactions put in as the program stores them; dates as day serials.
namespace AccountFixture {
inline double day(int y, int m, int d, const QTime& time = QTime(0, 0)) {
    return DaySerial::fromDateTime(QDateTime(QDate(y, m, d), time));
}

inline int add(int client, int ttype, double tvalue, double tdate,
               const TInvoiceLineItems& lines = {}, const QString& ref = QString()) {
    TAccount a(client);
    a.ttype = ttype;
    a.tvalue = tvalue;
    a.tdate = tdate;
    a.trans_ref = ref;
    a.lines = lines;
    return a.Save();
}
} // namespace AccountFixture
