#pragma once

#include "home/HomePage.h"
#include "toolkit/MyViewBase.h"

class CWorkbench;
class IFrameHost;

// The view shown at start and whenever no file is open: the home page, with a
// thin border on its left, top and bottom. Clicks on the page carry out the
// frame's commands on the next turn of the event loop, so a run started from
// the page may open dialogs and rebuild the page.
class CMyHomeView : public CMyViewBase {
    Q_OBJECT
public:
    CMyHomeView(CWorkbench& bench, IFrameHost& host, QWidget* parent = nullptr);
    ~CMyHomeView() override;

    CMyHomePage& Page() { return *m_page; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnElementClicked(CMyHomePage::ElementClass kind, const QString& id);

    CWorkbench& m_bench;
    IFrameHost& m_host;
    CMyHomePage* m_page;
};
