// np_icon SVG OUT.png SIZE: the app's icon drawn at SIZE x SIZE pixels.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: np_icon SVG OUT.png SIZE\n");
        return 2;
    }
    // Text that does not start with a number gives 0 here, so the range check below turns it down
    // too.
    int size = std::atoi(argv[3]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "np_icon: SIZE from 8 to 1024, not %s\n", argv[3]);
        return 2;
    }
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(argv[1], &err);
    if (!h) {
        std::fprintf(stderr, "np_icon: %s: %s\n", argv[1], err ? err->message : "cannot read");
        return 1;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    // The viewport covers the whole surface, so the drawing is scaled to SIZE whatever size the
    // SVG gives itself.
    RsvgRectangle box{0, 0, double(size), double(size)};
    bool ok = rsvg_handle_render_document(h, cr, &box, &err);
    cairo_destroy(cr);
    // The PNG is written after a successful render, so a failed one leaves OUT.png alone. A failed
    // write sets no err, hence the message's empty alternative.
    if (ok) ok = cairo_surface_write_to_png(s, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    g_object_unref(h);
    if (!ok) {
        std::fprintf(stderr, "np_icon: cannot draw %s into %s%s%s\n", argv[1], argv[2], err ? ": " : "", err ? err->message : "");
        return 1;
    }
    return 0;
}
