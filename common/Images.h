// common/Images.h - image formats, reading pictures and drawing bitmaps into dialog items.
//
// Formats are told by file extension and by content; image files and library-part previews are
// read into host picture records (API_PictureHandle of HostDialogs.h), converted through the
// host's picture services, and bitmaps are drawn scaled into a rectangle of a user item. Every
// failure is a false result without a message; handles taken on the way are freed.
#pragma once

#include "MVString.h"

#include "HostDialogs.h"

enum ImageFormat : Int32 {
    ImageFormat_Unknown = 0,
    ImageFormat_Bmp = 1,        // "bmp", "dib"
    ImageFormat_Gif = 2,
    ImageFormat_Tiff = 3,       // "tif", "tiff"
    ImageFormat_Jpeg = 4,       // "jpg", "jpeg"
    ImageFormat_Pict = 5,       // "pic", "pict", "pct"
    ImageFormat_Sgi = 6,        // "sgi", "rgb"
    ImageFormat_Photoshop = 7,  // "psd"
    ImageFormat_Png = 8,
    ImageFormat_MacPaint = 9,   // "pnt", "pntg", "mac"
    ImageFormat_Targa = 10,     // "tga", "targa"
    ImageFormat_QuickTime = 11, // "qti", "qtif"
    ImageFormat_Mpo = 12
};

// Compared without regard to case; any other extension is ImageFormat_Unknown.
ImageFormat ImageFormatFromExtension(const MV_String& extension);
// The MIME type of a format; "" for unknown, MPO and numbers outside the table.
const char* ImageMimeType(ImageFormat format);
// With at least ten bytes of data, its first bytes decide ("BM", "GIF", "JFIF" at 6, "II" or
// "MM", "8BPS", "idat" at 4); otherwise, or when none matches, the name's extension.
ImageFormat ImageFormatFromData(const MV_String& fileName, GSHandle data);
// Formats 1 to 5 keep their number as picture kind; every other format is kind 0.
UInt32 PictureKindFromFormat(ImageFormat format);

// Asks the host to convert data between the formats' MIME types; *converted receives the new
// handle (owned by the caller), none on failure.
bool ConvertPictureMime(ImageFormat source, GSHandle data, ImageFormat target,
                        GSHandle* converted);
// Reads an image file into picture (zeroed first). A PNG becomes a bitmap first; with asBitmap
// the picture is always a bitmap (kind 1), else it keeps the file's kind and bytes.
bool LoadImageFile(const MV_String& path, API_PictureHandle* picture, bool asBitmap);
// Reads the preview of a library part (index from 1): a GIF picture, converted into a bitmap
// when a terminated name stands before its data.
bool LoadLibPartPreview(Int32 libPartIndex, API_PictureHandle* picture);
// Draws the picture stretched over the rectangle (|right - left| + 1 by |top - bottom| + 1 from
// left, top); a picture that is not a bitmap is converted first. A bitmap whose header does not
// fit its data is refused.
bool DrawScaledBitmap(void* context, Int16 top, Int16 left, Int16 bottom, Int16 right,
                      const API_PictureHandle& picture);
