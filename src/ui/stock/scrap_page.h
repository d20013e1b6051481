#pragma once

#include "core/stock/scrap.h"
#include "ui/stock/lot_page.h"

#include <memory>

namespace Ui {
class ScrapPageForm;
}

// The scrap page: choose a lot (by pinyin code, or among the lots near expiry or expired),
// the department, person, reason and quantity, and write it off.
class ScrapPage : public LotPage {
    Q_OBJECT
public:
    ScrapPage(AppContext& app, Prompt& prompt, ReagentDatabase& db, QWidget* parent = nullptr);
    ~ScrapPage() override;

    void setUp() override;

    // Blue for lots near expiry, red for expired ones.
    static QColor nearExpiryColour();
    static QColor expiredColour();

protected:
    bool keyPressed(QObject* watched, int key) override;

private:
    void listNearExpiry();
    void listExpired();
    void commit();
    void focusAfterRefusal(Scrap::Step step);

    std::unique_ptr<Ui::ScrapPageForm> ui_;
    QComboBox* reason_;
    QLineEdit* days_;
};
