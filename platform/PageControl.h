#pragma once
// Hidden page controls: pages (tab sheets) holding panels, all containers
// without a widget. A page frees its panels, and the panels their controls.
#include "platform/ControlContainer.h"

#include <QList>

namespace plat {

class TPageControl;

// A plain panel: a container of graphic controls.
class TPanel : public ControlContainer {
public:
    explicit TPanel(Component *owner = nullptr) : ControlContainer(owner) {}
    QString className() const override { return QStringLiteral("TPanel"); }
};

class TTabSheet : public ControlContainer {
public:
    // Joins the page control's pages at the end.
    explicit TTabSheet(TPageControl *pageControl);
    // Leaves the page control; frees its controls.
    ~TTabSheet() override;
    QString className() const override { return QStringLiteral("TTabSheet"); }
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    TPageControl *PageControl() const { return m_pageControl; }

private:
    friend class TPageControl;
    TPageControl *m_pageControl;
    QString m_caption;
};

class TPageControl : public Component {
public:
    explicit TPageControl(Component *owner = nullptr) : Component(owner) {}
    // Frees the pages, last first.
    ~TPageControl() override;
    QString className() const override { return QStringLiteral("TPageControl"); }
    int PageCount() const { return int(m_pages.size()); }
    TTabSheet *Pages(int index) const { return m_pages.value(index); }
    // A new page at the end, owned by the page control.
    TTabSheet *AddPage(const QString &caption);
    // Frees every page, last first.
    void Clear();
    int ActivePageIndex() const { return m_active < PageCount() ? m_active : -1; }
    void SetActivePageIndex(int index) { m_active = index; }

private:
    friend class TTabSheet;
    QList<TTabSheet *> m_pages;
    int m_active = -1;
};

} // namespace plat
