/*
 * Keeps the device busy from SetUp() to TearDown() and puts a fake clock in place, whose pauses
 * merely yield the thread. Message boxes get Yes where offered, otherwise Ok, until a test sets
 * its own answer.
 */
#include "tests/config_advanced/apply_fixture.h"

#include <thread>

#include "controller/kvraid_api.h"

void AdvApplyTest::SetUp()
{
    AdvPageTest::SetUp();
    platform::setClock(&clock);
    clock.setOnPause([](int64_t) { std::this_thread::yield(); });
    // The monitoring thread's cycle: a job handed over waits for it.
    ASSERT_TRUE(g_api.SetDeviceBusy(true));
    answer = [](const MessageBoxRequest& request) {
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    };
}

void AdvApplyTest::TearDown()
{
    // The worker has to end before the page, the busy mark and the clock are taken away. A test
    // that opened no page has none to stop.
    if (page)
        page->configureWorker().giveUpAndWait();
    AdvPageTest::TearDown();
    g_api.SetDeviceBusy(false);
    clock.setOnPause({});
    platform::setClock(nullptr);
}

ConfigurationAdvPage& AdvApplyTest::open(const KVC61X_CONTROLLER_INFO& c)
{
    install({c});
    ConfigurationAdvPage& p = build();
    KeepAnnouncements(&p, announced);
    return p;
}

QStringList AdvApplyTest::takeBoxes()
{
    QStringList texts;
    for (const MessageBoxRequest& box : boxes)
        texts << box.text;
    boxes.clear();
    return texts;
}
