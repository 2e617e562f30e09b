/*
 * Realizes the GTK widget behind a wxWidgets window, finds its GDK window and returns the X11 id,
 * or 0.
 */
#include "NativeWindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

unsigned long NativeWindow::GetXid(wxWindow* p_pWindow)
{
    GtkWidget* l_pWidget = static_cast<GtkWidget*>(p_pWindow->GetHandle());
    // An unrealized widget has no GdkWindow yet, so this comes first.
    gtk_widget_realize(l_pWidget);
    gtk_widget_set_app_paintable(l_pWidget, TRUE);
    GdkWindow* l_pGdkWindow = p_pWindow->GTKGetDrawingWindow();
    if (!l_pGdkWindow)
    {
        l_pGdkWindow = gtk_widget_get_window(l_pWidget);
    }
    if (!l_pGdkWindow || !GDK_IS_X11_WINDOW(l_pGdkWindow) || !gdk_window_ensure_native(l_pGdkWindow))
    {
        return 0;
    }
    return gdk_x11_window_get_xid(l_pGdkWindow);
}
