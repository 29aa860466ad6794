#pragma once
// The progress panel of a send window: shown in place of the window's body
// while the chosen rows are copied into the send table.
class QProgressBar;
class QWidget;

// A hidden panel with its bar (returned in bar), owned by parent.
QWidget *MakeSendProgressPanel(QWidget *parent, QProgressBar *&bar);
// Shows the panel in place of body for count rows (none: the body stays),
// and fits window to it.
void ShowSendProgress(QWidget *window, QWidget *body, QWidget *panel, QProgressBar *bar, int count);
// The body again, after a failed send.
void HideSendProgress(QWidget *body, QWidget *panel);
