#pragma once

class ReagentDatabase;

// Scope guard around a multi-row write: leaving the scope without commit() rolls back.
class Transaction {
public:
    explicit Transaction(ReagentDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();

private:
    ReagentDatabase& db_;
    bool active_ = false;
};
