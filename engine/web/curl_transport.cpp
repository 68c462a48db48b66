// The libcurl transport. The game thread only queues requests and takes finished responses, under one lock;
// every curl call after set-up happens on the worker thread, except curl_multi_wakeup, which is made for that.
#include "engine/web/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qv {

namespace {

// Runs web requests on a worker thread and returns their results through a locked queue. send()
// queues a request and wakes the worker; run() turns it into a Transfer, drives curl, and lets
// finish() put the response in `done`, where collect() picks it up. Failures take the same path as
// responses with an error text. The mutex guards the two queues and the stop flag, while the
// transfers belong to the worker alone.
struct Transfer {
  WebRequest request;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errors[CURL_ERROR_SIZE] = {};
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never exceeds the limit: with a limit of 1000 and 900
  // bytes held, a block of 200 is refused whole. The flag lets finish() tell this abort from other
  // write errors.
  if (t->body.size() + n > t->request.maxReplyBytes) {
    t->tooLarge = true;
    return 0;  // curl aborts the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Like a browser: a few connections per host, reused; further requests queue for them. Without this a burst
// of polls opens a connection each, and a thread-per-connection server (ours) starves the ones beyond its pool.
constexpr long kConnectionsPerHost = 6;

// Rounds to the nearest millisecond, so 0.0126 s becomes 13. Zero or less gives 0, which curl
// takes as no limit for the total time and as its own default for connecting.
long millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L; }

}  // namespace

struct CurlTransport::Worker {
  std::mutex mutex;
  std::condition_variable answered;  // a response was added to `done`
  std::vector<WebRequest> incoming;  // guarded
  std::vector<WebResponse> done;     // guarded
  bool stopping = false;             // guarded
  CURLM* multi = nullptr;
  std::thread thread;
  std::atomic<bool> started{false};
  std::vector<std::unique_ptr<Transfer>> transfers;  // worker thread only

  void run();
  void begin(WebRequest request);
  void finish(CURL* easy, CURLcode result);
  void finishWithError(const WebRequest& request, std::string error);
};

CurlTransport::CurlTransport() : worker_(std::make_unique<Worker>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

CurlTransport::~CurlTransport() {
  // Without a first request there is no thread to join and no multi handle to free.
  if (worker_->started) {
    {
      std::lock_guard<std::mutex> lock(worker_->mutex);
      worker_->stopping = true;
    }
    // Cuts short the worker's poll, which could otherwise sleep for up to a second before seeing
    // the flag.
    curl_multi_wakeup(worker_->multi);
    // The join must come before the cleanup: the worker uses the multi handle until run() returns,
    // and takes its remaining easy handles out of it on the way.
    worker_->thread.join();
    curl_multi_cleanup(worker_->multi);
  }
  curl_global_cleanup();
}

bool CurlTransport::workerStarted() const { return worker_->started; }

void CurlTransport::send(WebRequest request, double) {
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // Queued before the wake-up below; the other way round, the worker could wake, find nothing
    // and go back to sleep.
    worker_->incoming.push_back(std::move(request));
  }
  if (!worker_->started) {
    // The multi handle is complete before the thread is created, so the worker can read it without
    // the lock.
    worker_->multi = curl_multi_init();
    curl_multi_setopt(worker_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    worker_->started = true;
    worker_->thread = std::thread([w = worker_.get()] { w->run(); });
  }
  curl_multi_wakeup(worker_->multi);
}

void CurlTransport::collect(double, std::vector<WebResponse>& out) {
  std::lock_guard<std::mutex> lock(worker_->mutex);
  // Appends to `out`, keeping what the caller already has there.
  for (WebResponse& r : worker_->done) out.push_back(std::move(r));
  worker_->done.clear();
}

bool CurlTransport::waitForResponse(double seconds) {
  std::unique_lock<std::mutex> lock(worker_->mutex);
  // Returns at once if a response is already waiting, and false if the time runs out. It takes
  // nothing from the queue; that is left to collect().
  return worker_->answered.wait_for(lock, std::chrono::duration<double>(seconds),
                                    [this] { return !worker_->done.empty(); });
}

void CurlTransport::Worker::run() {
  for (;;) {
    std::vector<WebRequest> fresh;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Checked before taking new work, so requests still queued at shutdown are not begun.
      if (stopping) break;
      // Swapping keeps the lock short. It must be released before begin() and finish(), since both
      // can lock the same mutex to post a response and it is not recursive.
      fresh.swap(incoming);
    }
    for (WebRequest& r : fresh) begin(std::move(r));
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // One perform can complete several transfers, so the messages are read until none is left.
    // finish() gets the handle and result by value, as the message does not outlive the handle's
    // removal.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);  // woken early by a new request or the destructor
  }
  // Drops what is still in flight without posting responses. The Transfers are freed last because
  // the curl handles point into them.
  for (auto& t : transfers) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
  }
  transfers.clear();
}

void CurlTransport::Worker::begin(WebRequest request) {
  // Allocated on the heap because curl keeps pointers to the Transfer and its error buffer; its
  // address stays the same when the owning pointer moves into `transfers`.
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->easy = curl_easy_init();
  if (!t->easy) {
    finishWithError(t->request, "curl_easy_init failed");
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // never raise SIGALRM in a multi-threaded game
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed, so they need the same restriction as the first URL.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever compression curl can undo
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Quorvain");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(t->request.connectTimeout));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(t->request.totalTimeout));
  // Lets curl give up early when the server announces too large a size. onData still has to count,
  // as the size may be unannounced or the body may grow when decompressed.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxReplyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  // On failure the handle was never added, so it is only cleaned up and the request is answered
  // with the error.
  if (CURLMcode rc = curl_multi_add_handle(multi, e); rc != CURLM_OK) {
    curl_easy_cleanup(e);
    finishWithError(t->request, curl_multi_strerror(rc));
    return;
  }
  transfers.push_back(std::move(t));
}

void CurlTransport::Worker::finish(CURL* easy, CURLcode result) {
  auto it = std::find_if(transfers.begin(), transfers.end(), [&](const auto& t) { return t->easy == easy; });
  if (it == transfers.end()) return;
  // Taken out of the list but kept alive to the end of this method, since the easy handle refers
  // to its buffers until cleaned up.
  std::unique_ptr<Transfer> t = std::move(*it);
  transfers.erase(it);
  WebResponse r;
  r.id = t->request.id;
  // Comes first because an abort by onData reaches here as a plain write error.
  if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "reply larger than " + std::to_string(t->request.maxReplyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    // The buffer holds the more detailed message, but curl may leave it empty.
    r.error = t->errors[0] ? t->errors : curl_easy_strerror(result);
  } else {
    // An HTTP error such as 404 is still a completed transfer: it arrives here with its status and
    // body and no error text.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.text = std::move(t->body);
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done.push_back(std::move(r));
  }
  // Notified after the lock is released, so a woken waiter need not block on it.
  answered.notify_all();
}

void CurlTransport::Worker::finishWithError(const WebRequest& request, std::string error) {
  WebResponse r;
  r.id = request.id;
  r.error = std::move(error);
  {
    std::lock_guard<std::mutex> lock(mutex);
    done.push_back(std::move(r));
  }
  answered.notify_all();
}

}  // namespace qv
