#pragma once

#include "core/stock/stock_out.h"
#include "ui/stock/lot_page.h"

#include <memory>

class LongListBox;
class QLabel;

namespace Ui {
class StockOutPageForm;
}

// The stock-out page: choose a lot in stock, the receiving department and person and a
// quantity, and issue it. In 批量出库模式 the page offers the receipts for a batch instead.
class StockOutPage : public LotPage {
    Q_OBJECT
public:
    StockOutPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent = nullptr);
    ~StockOutPage() override;

    void setUp() override;
    bool regularMode() const;

protected:
    bool keyPressed(QObject* watched, int key) override;

private:
    void modeChosen(int mode);
    void fillReceipts();
    void loadReceipt();
    void batchStockOut();
    void commit();
    void focusAfterRefusal(StockOut::Step step);

    std::unique_ptr<Ui::StockOutPageForm> ui_;
    QComboBox* mode_;
    LongListBox* receipts_;
    QLabel* caption_;
    QPushButton* commit_;
    QPushButton* batch_;
};
