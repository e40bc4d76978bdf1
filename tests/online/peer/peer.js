// A socket.io server on a loopback port for the online tests. Prints "PORT <n>" once listening and
// ends when its standard input closes (the fixture holds the pipe) or on SIGTERM.
//   node peer.js <path> [<certificate file> <key file>]   (with the files: https)
// Every connection is answered with "hello" carrying its handshake's query and auth. Events it obeys:
//   "echo" (args...)    -> "echoed" with the arguments as the server read them, JSON text
//   "askAck"            -> "question" with an ack request; the answer comes back as "answer"
//   "disconnectMe"      -> server-side disconnect of this socket
//   "dropMe"            -> closes the underlying connection without a disconnect packet
//   "garbleMe"          -> a message frame that holds no socket.io packet
//   "floodMe" (bytes)   -> "flood" with a string of that many bytes
//   "silenceMe"         -> no more pings on this connection (and no server-side ping timeout)
//   "binaryMe"          -> "binary" carrying a binary attachment, then "afterBinary"
const { Server } = require("socket.io");

const path = process.argv[2] || "/socket.io/";
const io = new Server({ path, transports: ["websocket"], pingInterval: 2000, pingTimeout: 2000 });

io.on("connection", (socket) => {
  socket.emit("hello", { query: socket.handshake.query, auth: socket.handshake.auth });
  socket.on("echo", (...args) => socket.emit("echoed", JSON.stringify(args)));
  socket.on("askAck", () => {
    socket.emit("question", { n: 7 }, (...answer) => socket.emit("answer", JSON.stringify(answer)));
  });
  socket.on("disconnectMe", () => socket.disconnect(true));
  socket.on("dropMe", () => socket.conn.close());
  socket.on("garbleMe", () => socket.conn.sendPacket("message", "garbage"));
  socket.on("floodMe", (bytes) => socket.emit("flood", "x".repeat(bytes)));
  socket.on("binaryMe", () => {
    socket.emit("binary", { bytes: Buffer.from([1, 2, 3]) });
    socket.emit("afterBinary");
  });
  socket.on("silenceMe", () => {
    // engine.io's own heartbeat timers; a late pong refreshes the interval timer, so it becomes inert.
    const conn = socket.conn;
    clearTimeout(conn.pingIntervalTimer);
    clearTimeout(conn.pingTimeoutTimer);
    conn.pingIntervalTimer = { refresh() {} };
    conn.pingTimeoutTimer = null;
  });
});

const fs = require("fs");
const [certFile, keyFile] = process.argv.slice(3);
const httpServer = certFile
  ? require("https").createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) })
  : require("http").createServer();
io.attach(httpServer);
httpServer.listen(0, "127.0.0.1", () => {
  process.stdout.write(`PORT ${httpServer.address().port}\n`);
});

const stop = () => {
  io.close();
  process.exit(0);
};
process.stdin.on("end", stop);
process.stdin.on("close", stop);
process.stdin.resume();
process.on("SIGTERM", stop);
