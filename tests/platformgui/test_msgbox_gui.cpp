// The real QMessageBox behind pf::MsgBox: every button set, answered by a
// click on each button, by Escape, by the close box and by Enter.
#include "platform/MsgBox.h"
#include "platformgui/MsgBoxGui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using namespace pf::MsgBox;

// Runs act on the box once it is shown, then returns what show() gave.
int answer(int style, const std::function<void(QMessageBox*)>& act, QStringList* texts = nullptr)
{
    // Both timers die with this call, so nothing of this box reaches the next.
    QTimer poll;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] {
        // A box that ignored the answer is still open: end it, or the test hangs.
        if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            open->buttons().front()->click();
    });
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        if (texts) {
            QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
            std::sort(buttons.begin(), buttons.end(),
                      [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
            for (QPushButton* b : buttons)
                texts->append(b->text());
        }
        fallback.start(200);
        act(box);
    });
    poll.start(5);
    return show(QStringLiteral("Delete this Jotling?"), style, QStringLiteral("Note Deletion"));
}

QPushButton* button(QMessageBox* box, const QString& text)
{
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

class MsgBoxGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = handler();
        installWidgetHandler();
    }
    void TearDown() override { setHandler(m_previous); }
    Handler m_previous;
};

struct ButtonSet {
    int style;
    QStringList texts; // left to right
    QList<int> results;
    int onEscape; // 0: Escape and the close box do nothing
};

const ButtonSet kSets[] = {
    {OKOnly, {"OK"}, {OK}, OK},
    {OKCancel, {"OK", "Cancel"}, {OK, Cancel}, Cancel},
    {AbortRetryIgnore, {"&Abort", "&Retry", "&Ignore"}, {Abort, Retry, Ignore}, 0},
    {YesNoCancel, {"&Yes", "&No", "Cancel"}, {Yes, No, Cancel}, Cancel},
    {YesNo, {"&Yes", "&No"}, {Yes, No}, No},
    {RetryCancel, {"&Retry", "Cancel"}, {Retry, Cancel}, Cancel},
};

TEST_F(MsgBoxGui, EachButtonGivesItsOwnResult)
{
    for (const ButtonSet& set : kSets) {
        for (int i = 0; i < set.texts.size(); ++i) {
            SCOPED_TRACE(set.texts[i].toStdString() + " of style " + std::to_string(set.style));
            QStringList order;
            const int got = answer(
                set.style | Question,
                [&](QMessageBox* box) {
                    if (QPushButton* b = button(box, set.texts[i]))
                        QTest::mouseClick(b, Qt::LeftButton);
                },
                &order);
            EXPECT_EQ(got, set.results[i]);
            EXPECT_EQ(order, set.texts);
        }
    }
}

TEST_F(MsgBoxGui, EscapeAndTheCloseBoxGiveCancelOrNo)
{
    for (const ButtonSet& set : kSets) {
        SCOPED_TRACE("style " + std::to_string(set.style));
        const int escape =
            answer(set.style, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        const int closed = answer(set.style, [](QMessageBox* box) { box->close(); });
        // Where neither may end the box, the test's fallback presses the first button.
        const int expected = set.onEscape ? set.onEscape : set.results.front();
        EXPECT_EQ(escape, expected);
        EXPECT_EQ(closed, expected);
    }
}

TEST_F(MsgBoxGui, EnterPressesTheDefaultButton)
{
    const struct {
        int style;
        int result;
    } cases[] = {
        {OKCancel, OK},
        {OKCancel | DefaultButton2, Cancel},
        {YesNoCancel | DefaultButton3, Cancel},
        {YesNo | DefaultButton2, No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        EXPECT_EQ(answer(c.style, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }),
                  c.result);
    }
}

TEST_F(MsgBoxGui, ShowsTitleIconAndPromptAsPlainText)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    answer(OKOnly | Critical, [&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        format = box->textFormat();
        box->buttons().front()->click();
    });
    EXPECT_EQ(title, "Note Deletion");
    EXPECT_EQ(text, "Delete this Jotling?");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
