/*
 * Keeps each page control's list of tab sheets in step with the sheets' own lifetimes.
 */
#include "platform/PageControl.h"

namespace plat {

TTabSheet::TTabSheet(TPageControl *pageControl) : ControlContainer(pageControl), m_pageControl(pageControl)
{
    if (m_pageControl)
        m_pageControl->m_pages.append(this);
}

TTabSheet::~TTabSheet()
{
    if (m_pageControl)
        m_pageControl->m_pages.removeOne(this);
}

TPageControl::~TPageControl()
{
    Clear();
}

TTabSheet *TPageControl::AddPage(const QString &caption)
{
    auto *page = new TTabSheet(this);
    page->SetCaption(caption);
    return page;
}

// The loop ends only because each page's destructor removes it from m_pages.
void TPageControl::Clear()
{
    while (!m_pages.isEmpty())
        delete m_pages.last();
}

} // namespace plat
