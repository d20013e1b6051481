#pragma once

#include <QString>

// The logged-in user, fixed by the login for the rest of the run.
struct UserSession {
    QString userName;
    QString userId; // decimal text of 用户名称及权限.ID
    QString permissions;
};
