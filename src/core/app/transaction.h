#pragma once

class ReagentDatabase;

// Scope guard around a multi-row write: leaving the scope without commit() rolls back.
//
// The guard takes the write lock at its start, so the checks an action makes inside it see
// the rows as they are when it writes. When the transaction cannot start (another program
// holds the lock past the busy timeout, or a transaction is already open on the connection),
// the connection refuses every statement for the guard's lifetime: the action's first
// statement fails and it reports its own failure, with nothing run and nothing written.
class Transaction {
public:
    explicit Transaction(ReagentDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();

private:
    void end();

    ReagentDatabase& db_;
    bool active_ = false;
    bool refusing_ = false;
};
