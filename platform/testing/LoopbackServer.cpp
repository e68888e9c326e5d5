/*
 * Runs a scriptable HTTP server on 127.0.0.1. For each client the accept loop opens a second
 * connection to the internal server and starts two threads, one per direction, that copy the
 * bytes. The upward thread queues the header blocks it sees, and handle() finds that queue through
 * the port number of the internal connection. handle() then logs the request and answers from a
 * fault, route, directory or fallback. linksMutex guards the list of connections, each link's
 * mutex its queue and drop flag, and stateMutex the scripted answers and the log.
 */
#include "platform/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string httpDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills the caller's own tm, so server threads that format a date at the same time do
    // not share a buffer.
    gmtime_r(&now, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send() may take only part of the data: if 10000 of 16384 bytes go out, the next round
        // sends the other 6384. MSG_NOSIGNAL turns a closed peer into an error result instead of a
        // SIGPIPE that would end the process.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Follows the bytes a client sends and picks out each request's header block, in wire order.
// Request bodies are skipped by their Content-Length; a chunked body ends the reading for the
// connection (its later requests fall back to the server's own, unordered, header view).
class HeaderTap {
public:
    // Returns the header blocks completed by these bytes.
    std::vector<HeaderList> feed(const char* data, size_t size) {
        std::vector<HeaderList> done;
        if (m_broken) return done;
        m_buffer.append(data, size);
        while (!m_broken) {
            // A body can span several calls. With 5000 bytes to skip and 4096 buffered, all 4096
            // are erased, 904 remain, and the loop waits for more. Bytes behind the body belong to
            // the next request and are parsed in the same call.
            if (m_skip > 0) {
                size_t n = std::min(m_skip, m_buffer.size());
                m_buffer.erase(0, n);
                m_skip -= n;
                if (m_skip > 0) break;
            }
            size_t end = m_buffer.find("\r\n\r\n");
            if (end == std::string::npos) {
                // A header block still unfinished after 1 MiB stops the tap for this connection,
                // so the buffer does not keep growing.
                if (m_buffer.size() > 1 << 20) m_broken = true;
                break;
            }
            HeaderList headers;
            std::string_view block(m_buffer.data(), end);
            size_t lineStart = block.find("\r\n");  // skip the request line
            while (lineStart != std::string_view::npos) {
                lineStart += 2;
                size_t lineEnd = block.find("\r\n", lineStart);
                std::string_view line = block.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                                  : lineEnd - lineStart);
                if (auto colon = line.find(':'); colon != std::string_view::npos) {
                    // The names and values are copied into strings because line is a view into
                    // m_buffer, which is erased below.
                    headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
                }
                // On the last line lineEnd is npos, which ends the loop.
                lineStart = lineEnd;
            }
            m_buffer.erase(0, end + 4);
            for (const auto& [name, value] : headers) {
                // Set after the header block was erased, so the count starts at the first body
                // byte. Without the skip, body text would be read as a request.
                if (equalsIgnoreCase(name, "Content-Length")) m_skip = std::strtoull(value.c_str(), nullptr, 10);
                // The current block is still returned below; only the reading of later ones ends.
                if (equalsIgnoreCase(name, "Transfer-Encoding")) m_broken = true;
            }
            done.push_back(std::move(headers));
        }
        return done;
    }

private:
    std::string m_buffer;
    size_t m_skip = 0;
    bool m_broken = false;
};

}  // namespace

std::string LoopbackRequest::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (equalsIgnoreCase(n, name)) return v;
    }
    return {};
}

bool LoopbackRequest::hasHeader(std::string_view name) const {
    // Unlike header(), which returns an empty string both for a missing header and for one with an
    // empty value, this tells the two apart.
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
}

// The server is cpp-httplib, listening on an internal port. Clients talk to a thin relay in
// front of it, which passes the bytes through unchanged while noting each request's headers
// in wire order (the library keeps headers sorted by name) and which can cut a connection off
// without an answer (the library always answers).
struct LoopbackServer::Impl {
    struct Link {
        int client = -1;
        int back = -1;
        std::mutex mutex;
        bool dropped = false;
        std::deque<HeaderList> tapped;
        std::thread up;
        std::thread down;
        // Counts the copying threads that have ended; at 2 the link can be joined and its sockets
        // closed.
        std::atomic<int> finished{0};

        void drop() {
            std::lock_guard lock(mutex);
            // The flag is also set once both threads have ended, so a late drop() does not touch a
            // descriptor that has been closed and perhaps reused.
            if (!dropped) {
                dropped = true;
                ::shutdown(client, SHUT_RDWR);
            }
        }
    };

    httplib::Server server;
    int backPort = 0;
    int frontFd = -1;
    int frontPort = 0;
    std::thread serverThread;
    std::thread acceptThread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> serverEnded{false};

    mutable std::mutex linksMutex;
    std::vector<std::shared_ptr<Link>> links;
    std::map<int, std::weak_ptr<Link>> linkByBackPort;  // the relay's own port on the internal side

    mutable std::mutex stateMutex;
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::vector<std::pair<std::string, std::string>> directories;  // prefix, folder
    Handler fallback;
    std::map<std::string, LoopbackFault> faults;
    std::vector<LoopbackRequest> log;

    void start();
    void stop();
    void acceptLoop();
    void handle(const httplib::Request& req, httplib::Response& res);
    std::shared_ptr<Link> linkFor(int backPort);
    LoopbackResponse serveFile(const std::string& folder, const std::string& relative);
};

void LoopbackServer::Impl::start() {
    // One dispatcher takes every path for these methods, so the choice of an answer is left to
    // handle() and not to the library's own routing.
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
    server.Put(".*", dispatch);
    server.Patch(".*", dispatch);
    server.Delete(".*", dispatch);
    server.Options(".*", dispatch);
    backPort = server.bind_to_any_port("127.0.0.1");
    if (backPort <= 0) throw std::runtime_error("Loopback server: cannot bind the internal port");
    serverThread = std::thread([this] {
        server.listen_after_bind();
        serverEnded = true;
    });
    // The server's stop() does nothing until its loop runs, so a server stopped right after this
    // point would never end its loop: wait until it is running (or has already given up).
    while (!server.is_running() && !serverEnded) std::this_thread::yield();

    frontFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (frontFd < 0) throw std::runtime_error("Loopback server: cannot open a socket");
    int yes = 1;
    ::setsockopt(frontFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads the choice back for
    // frontPort.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(frontFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(frontFd, 64) != 0 ||
        ::getsockname(frontFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("Loopback server: cannot listen on 127.0.0.1");
    }
    frontPort = ntohs(addr.sin_port);
    // Started last because the loop uses frontFd and backPort, which must be settled by then.
    acceptThread = std::thread([this] { acceptLoop(); });
}

void LoopbackServer::Impl::acceptLoop() {
    while (!stopping) {
        int client = ::accept(frontFd, nullptr, nullptr);
        if (client < 0) {
            // stop() shuts the socket down to wake accept(). Other failures leave the flag unset
            // and the loop tries again.
            if (stopping) break;
            continue;
        }
        int back = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(backPort));
        sockaddr_in local{};
        socklen_t len = sizeof local;
        // If the internal side cannot be reached, the client is closed without an answer and the
        // loop goes on with the next one.
        if (back < 0 || ::connect(back, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(back, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
            if (back >= 0) ::close(back);
            ::close(client);
            continue;
        }
        // The links vector keeps this object alive. The two threads hold only a plain pointer,
        // which stays valid because a link leaves the vector after both threads were joined.
        auto link = std::make_shared<Link>();
        link->client = client;
        link->back = back;
        auto finish = [](Link& l) {
            // fetch_add returns the old count, so 1 means that this is the second thread to end.
            // The flag is set before the thread exits, and the sockets are closed only after the
            // joins.
            if (l.finished.fetch_add(1) == 1) {
                std::lock_guard lock(l.mutex);
                l.dropped = true;
            }
        };
        // Held to the end of the iteration, so linkFor() waits until the new link is fully
        // entered.
        std::lock_guard lock(linksMutex);
        // Forget links whose both directions ended.
        for (auto it = links.begin(); it != links.end();) {
            if ((*it)->finished == 2) {
                (*it)->up.join();
                (*it)->down.join();
                ::close((*it)->client);
                ::close((*it)->back);
                it = links.erase(it);
            } else {
                ++it;
            }
        }
        // Runs after the clean-up above, so that the ports of links released there are forgotten
        // as well.
        std::erase_if(linkByBackPort, [](const auto& e) { return e.second.expired(); });
        // Known before the first byte is relayed, so the handler always finds it.
        linkByBackPort[ntohs(local.sin_port)] = link;
        // Client to server, noting the header blocks before the server can see them.
        link->up = std::thread([l = link.get(), finish] {
            HeaderTap tap;
            char buffer[16384];
            for (;;) {
                ssize_t n = ::recv(l->client, buffer, sizeof buffer, 0);
                // The end of the client's input ends this direction only. The half-close below
                // tells the server that no more requests come, while the other thread can still
                // deliver answers.
                if (n <= 0) break;
                auto blocks = tap.feed(buffer, static_cast<size_t>(n));
                if (!blocks.empty()) {
                    std::lock_guard lock(l->mutex);
                    for (auto& b : blocks) l->tapped.push_back(std::move(b));
                }
                if (!writeAll(l->back, buffer, static_cast<size_t>(n))) break;
            }
            ::shutdown(l->back, SHUT_WR);
            finish(*l);
        });
        // Server to client.
        link->down = std::thread([l = link.get(), finish] {
            char buffer[16384];
            for (;;) {
                ssize_t n = ::recv(l->back, buffer, sizeof buffer, 0);
                // When this direction ends, both sockets are shut down, which also wakes the
                // upward thread if it is waiting in recv().
                if (n <= 0) break;
                {
                    std::lock_guard lock(l->mutex);
                    // Tested between reading and writing, so the placeholder 500 that handle()
                    // leaves after drop() is not passed on to the client.
                    if (l->dropped) break;
                }
                if (!writeAll(l->client, buffer, static_cast<size_t>(n))) break;
            }
            ::shutdown(l->client, SHUT_RDWR);
            ::shutdown(l->back, SHUT_RDWR);
            finish(*l);
        });
        links.push_back(std::move(link));
    }
}

void LoopbackServer::Impl::stop() {
    // Set before the front socket is shut down, because the accept loop leaves after a failed
    // accept() only if it sees the flag.
    stopping = true;
    // Negative when start() failed before it opened the socket; the server thread may still be
    // running then and is ended further down.
    if (frontFd >= 0) {
        ::shutdown(frontFd, SHUT_RDWR);
        // Joined before the links are walked, so no link is added meanwhile, and before the close,
        // so the loop is no longer using the descriptor.
        if (acceptThread.joinable()) acceptThread.join();
        ::close(frontFd);
        frontFd = -1;
    }
    // Closing the relayed connections first lets the server's workers see the end of their
    // keep-alive connections instead of waiting out the idle time.
    std::lock_guard lock(linksMutex);
    // The first pass wakes the threads of all links; the second waits for them and closes their
    // sockets.
    for (auto& l : links) {
        ::shutdown(l->client, SHUT_RDWR);
        ::shutdown(l->back, SHUT_RDWR);
    }
    for (auto& l : links) {
        l->up.join();
        l->down.join();
        ::close(l->client);
        ::close(l->back);
    }
    links.clear();
    server.stop();
    if (serverThread.joinable()) serverThread.join();
}

std::shared_ptr<LoopbackServer::Impl::Link> LoopbackServer::Impl::linkFor(int port) {
    std::lock_guard lock(linksMutex);
    auto it = linkByBackPort.find(port);
    // Null for an unknown port or a link already released. Otherwise the caller gets a share of
    // the link, so its mutex and queue stay alive while handle() uses them, even if the accept
    // loop forgets the link.
    return it == linkByBackPort.end() ? nullptr : it->second.lock();
}

// Returns the resolved path of relative below folder, or an empty string when it is refused. The
// text is checked first, then the path with symbolic links resolved.
std::string LoopbackServer::containedPath(const std::string& folder, const std::string& relative) {
    fs::path rel(relative);
    // A null character is refused because system calls would take it as the end of the path.
    if (relative.empty() || rel.is_absolute() || relative.find('\0') != std::string::npos) return {};
    // Whole components are compared: "a..b" is an ordinary name and passes, while "a/../b" is
    // refused although it would stay inside.
    for (const auto& part : rel) {
        if (part == "..") return {};
    }
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return {};
    // The weak form accepts a path whose last parts do not exist, so a missing file passes here
    // and becomes a 404 in serveFile(), not a 403.
    fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) return {};
    // Symbolic links inside the folder must not lead out of it either.
    auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // All components of root must match. With root /srv/www, the path /srv/www2/a differs at
    // "www2", where a plain text prefix test would have accepted it.
    if (rootEnd != root.end()) return {};
    return full.string();
}

LoopbackResponse LoopbackServer::Impl::serveFile(const std::string& folder, const std::string& relative) {
    LoopbackResponse res;
    std::string path = containedPath(folder, relative);
    if (path.empty()) {
        res.status = 403;
        res.body = "Forbidden";
        return res;
    }
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // Opening a directory can succeed even though it cannot be read as a file, so it is tested
    // separately.
    if (!in || fs::is_directory(path, ec)) {
        res.status = 404;
        res.body = "Not Found";
        return res;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    res.body = bytes.str();
    res.contentType = "application/octet-stream";
    return res;
}

void LoopbackServer::Impl::handle(const httplib::Request& req, httplib::Response& res) {
    LoopbackRequest request;
    request.method = req.method;
    request.path = req.path;
    request.target = req.target;
    // For the target "/a?x=1" the query is "x=1"; without a question mark it stays empty.
    if (auto q = req.target.find('?'); q != std::string::npos) request.query = req.target.substr(q + 1);
    request.body = req.body;
    std::shared_ptr<Link> link = linkFor(req.remote_port);
    bool haveWireOrder = false;
    if (link) {
        std::lock_guard lock(link->mutex);
        if (!link->tapped.empty()) {
            // Each handled request takes the oldest block, which pairs requests with their headers
            // on a kept-alive connection.
            request.headers = std::move(link->tapped.front());
            link->tapped.pop_front();
            haveWireOrder = true;
        }
    }
    // Reached when the tap stopped reading, for example after a chunked body.
    if (!haveWireOrder) {
        for (const auto& [name, value] : req.headers) {
            // The library adds these for its own bookkeeping.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
            request.headers.emplace_back(name, value);
        }
    }

    std::optional<LoopbackFault> fault;
    Handler handler;
    std::optional<std::pair<std::string, std::string>> directory;
    {
        // Held only while the answer is chosen. The fault and handler are copied out, so a delay
        // does not block other requests and a handler may itself call route() or requests()
        // without locking the mutex twice.
        std::lock_guard lock(stateMutex);
        // Logged before any fault applies, so dropped and failed requests appear in requests()
        // too.
        log.push_back(request);
        if (auto it = faults.find(request.path); it != faults.end()) fault = it->second;
        if (auto it = routes.find({request.method, request.path}); it != routes.end()) handler = it->second;
        if (!handler && (request.method == "GET" || request.method == "HEAD")) {
            for (const auto& [prefix, folder] : directories) {
                // The first registered prefix that matches wins. The path must be longer than the
                // prefix, so a request for exactly "/files/" goes on to the fallback.
                if (request.path.size() > prefix.size() && request.path.compare(0, prefix.size(), prefix) == 0) {
                    directory = std::make_pair(folder, request.path.substr(prefix.size()));
                    break;
                }
            }
        }
        if (!handler && !directory) handler = fallback;
    }

    LoopbackResponse answer;
    bool answered = false;
    if (fault) {
        // The delay works alone too: with delayMs 200, status 0 and no drop, the request gets its
        // usual answer 200 ms later.
        if (fault->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        if (fault->dropConnection) {
            if (link) link->drop();
            res.status = 500;  // never reaches the client
            return;
        }
        if (fault->status != 0) {
            answer.status = fault->status;
            answer.body = fault->body;
            answered = true;
        }
    }
    if (!answered) {
        if (handler) {
            try {
                answer = handler(request);
            } catch (const std::exception& e) {
                // A handler's exception becomes a 500 with its message, so the client sees what
                // failed.
                answer = LoopbackResponse{500, {}, std::string("Handler failed: ") + e.what(), "text/plain"};
            }
        } else if (directory) {
            answer = serveFile(directory->first, directory->second);
        } else {
            answer.status = 404;
            answer.body = "Not Found";
        }
    }

    if (answer.dropConnection) {
        if (link) link->drop();
        res.status = 500;  // never reaches the client
        return;
    }
    res.status = answer.status;
    std::string contentType = answer.contentType;
    bool hasDate = false;
    for (const auto& [name, value] : answer.headers) {
        if (equalsIgnoreCase(name, "Content-Type")) {
            // Kept aside because set_content() below sets the content type itself.
            contentType = value;
        } else {
            if (equalsIgnoreCase(name, "Date")) hasDate = true;
            res.set_header(name, value);
        }
    }
    // A Date given by the handler wins, which lets a caller fix the server's clock as the client
    // sees it.
    if (!hasDate) res.set_header("Date", httpDate());
    res.set_content(answer.body, contentType);
}

LoopbackServer::LoopbackServer() : m_impl(std::make_unique<Impl>()) {
    try {
        m_impl->start();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw. Without this call, a
        // thread already started would still be joinable when Impl is destroyed, and that ends the
        // program.
        m_impl->stop();
        throw;
    }
}

LoopbackServer::~LoopbackServer() { m_impl->stop(); }

std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_impl->frontPort); }

int LoopbackServer::port() const { return m_impl->frontPort; }

void LoopbackServer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(m_impl->stateMutex);
    // A second handler for the same method and path replaces the first. The match is exact, so a
    // GET route does not answer HEAD.
    m_impl->routes[{method, path}] = std::move(handler);
}

void LoopbackServer::serveDirectory(const std::string& prefix, const std::string& folder) {
    std::lock_guard lock(m_impl->stateMutex);
    // The prefix should end in a slash. "/files/" turns "/files/a.txt" into "a.txt", but "/files"
    // leaves "/a.txt", an absolute path that containedPath() refuses.
    m_impl->directories.emplace_back(prefix, folder);
}

void LoopbackServer::fallback(Handler handler) {
    std::lock_guard lock(m_impl->stateMutex);
    m_impl->fallback = std::move(handler);
}

void LoopbackServer::fault(const std::string& path, LoopbackFault fault) {
    std::lock_guard lock(m_impl->stateMutex);
    // Keyed by path alone, so the fault hits every method and stays until it is replaced or
    // cleared.
    m_impl->faults[path] = std::move(fault);
}

void LoopbackServer::clearFaults() {
    std::lock_guard lock(m_impl->stateMutex);
    m_impl->faults.clear();
}

std::vector<LoopbackRequest> LoopbackServer::requests() const {
    std::lock_guard lock(m_impl->stateMutex);
    // Returns a copy, so the caller can go through it while new requests are logged.
    return m_impl->log;
}

void LoopbackServer::clearRequests() {
    std::lock_guard lock(m_impl->stateMutex);
    m_impl->log.clear();
}

}  // namespace platform
