#include "shell/user.h"

#include "data/query.h"

bool TUser::UsersDefined() {
    TQuery q(QStringLiteral("SELECT 1 FROM users LIMIT 1"));
    q.exec();
    return q.next();
}
