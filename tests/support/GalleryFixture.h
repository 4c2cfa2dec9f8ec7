#pragma once

#include <gtest/gtest.h>

#include "tests/support/Gallery.h"
#include "tests/support/TestSupport.h"

namespace TestSupport
{
    /** A test suite sharing one gallery: the rig (with a build() that fills its gallery
        and rows, and an imageName) is built once for the suite and its picture saved for
        a person to look at. */
    template <typename Rig>
    class GalleryFixture : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            rig = new Rig();
            rig->build();
            const auto file = saveImage (rig->gallery.image(), Rig::imageName, true);
            ASSERT_TRUE (file.existsAsFile());
        }

        static void TearDownTestSuite()
        {
            delete rig;
            rig = nullptr;
        }

        static inline Rig* rig = nullptr;
        const Gallery& gallery() const                 { return rig->gallery; }
        const typename Rig::Rows& rows() const         { return rig->rows; }
    };
}
