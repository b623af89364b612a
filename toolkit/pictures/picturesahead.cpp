#include "picturesahead.h"

#include <memory>
#include <new>
#include <system_error>

PicturesAheadWork::PicturesAheadWork(std::vector<Job> jobs)
    : jobs_(std::move(jobs)), made_(jobs_.size()) {}

PicturesAheadWork::~PicturesAheadWork() {
  if (thread_.joinable()) thread_.join();
}

bool PicturesAheadWork::Start() {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// Only what is safe on any thread: our decoders and scaler, on images of this thread's own.
// Short of memory, what is not made is left null: the control then makes it when it needs it.
void PicturesAheadWork::Run() {
  try {
    for (size_t i = 0; i < jobs_.size(); ++i) {
      const Job& job = jobs_[i];
      Made& made = made_[i];
      made.size = job.size;
      made.transparent = job.transparent;
      made.picture = LoadPictureOrBlank(job.path, job.kind);
      if (made.picture.isNull()) continue;
      if (!job.size.isEmpty())
        made.stretched = StretchedImage(made.picture, job.size, job.transparent);
      for (const QSize size : job.copies)
        if (QImage copy = StretchedImage(made.picture, size, false); !copy.isNull())
          made.copies.emplace_back(size, std::move(copy));
    }
  } catch (const std::bad_alloc&) {
  }
  finished_.store(true, std::memory_order_release);
}

PicturesAheadWork::Made PicturesAheadWork::Take(size_t index) {
  if (thread_.joinable()) thread_.join();
  return std::move(made_[index]);
}
