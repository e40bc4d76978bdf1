// A squad and notification backend on a loopback port for the composition tests. Prints "PORT <n>" once
// listening and ends when its standard input closes or on SIGTERM.
//   node squad.js <REST port> [<game version>]
// Serves the two socket.io channels of one game version:
//   /v<version>/party/connect/socket.io/          squads: "state" to every member after each change,
//                                                 "stateUser", "inviteUser" (answered with its result and
//                                                 a "party-invite" notification to the invited user),
//                                                 "chat" (stamped with the sender's user id, the time
//                                                 and an id, to every member, and kept for the history),
//                                                 "chatHistory" (the squad's messages so far, oldest
//                                                 first), "leave" (the server disconnects)
//   /v<version>/notifications/connect/socket.io/  notifications; each "msg-received" is posted to
//                                                 the REST server as POST /peer/ack with its record
// Every other HTTP request is passed on to the REST server at 127.0.0.1:<REST port>. A REST answer may carry
// the header "x-peer-notify", a JSON list of {user, name, data}: the notifications its call makes the backend
// send, each to that user's notification channel (the header itself is not passed back). A refusal of an
// invite the REST server accepts (POST .../party/reject-invite) takes the refusing user off every squad's
// invited list, as the backend does.
// A connection's user id is read from its token "jwt-<id>"; a connection without one is refused.
const http = require("http");
const { Server } = require("socket.io");

const restPort = Number(process.argv[2]);
const version = process.argv[3] || "1";
const parties = new Map();  // party id -> { id, host, code, users, invited, history }
const notifiers = new Map();  // user id -> notification socket
let sequence = 0;

const userOf = (socket) => Number(String(socket.handshake.query.jwt_token || "").replace(/^jwt-/, "")) || 0;

const toRest = (method, path, headers, answer) => {
  const request = http.request({ host: "127.0.0.1", port: restPort, method, path, headers }, answer);
  request.on("error", () => {});
  return request;
};

const stateOf = (party) => ({
  partyId: party.id,
  hostUid: party.host,
  inviteCode: party.code,
  playModeId: 0,
  playSelection: "",
  users: party.users,
  invited: party.invited,
});

const notify = (userId, name, data) => {
  const socket = notifiers.get(userId);
  if (!socket) return;
  sequence += 1;
  socket.emit(name, { data: { id: `note-${sequence}`, ...data }, hash: `hash-${sequence}`, userId: String(userId) });
};

// The REST caller, from its "Authorization: jwt jwt-<id>" header.
const callerOf = (request) => Number(String(request.headers.authorization || "").replace(/^jwt jwt-/, "")) || 0;

const refused = (user) => {
  for (const party of parties.values()) {
    const before = party.invited.length;
    party.invited = party.invited.filter((each) => each.invited !== user);
    if (party.invited.length !== before) squads.to(party.id).emit("state", stateOf(party));
  }
};

const server = http.createServer((request, response) => {
  const upstream = toRest(request.method, request.url, request.headers, (answer) => {
    const { "x-peer-notify": notes, ...headers } = answer.headers;
    if (notes) {
      for (const note of JSON.parse(notes)) notify(note.user, note.name, note.data);
    }
    if (answer.statusCode === 200 && request.method === "POST" && request.url.endsWith("/party/reject-invite")) {
      refused(callerOf(request));
    }
    response.writeHead(answer.statusCode, headers);
    answer.pipe(response);
  });
  upstream.on("error", () => {
    response.writeHead(502);
    response.end();
  });
  request.pipe(upstream);
});

// Both channels share the HTTP server: neither may drop the other's upgrade requests.
const channel = (path) => new Server({ path, transports: ["websocket"], destroyUpgrade: false });
const squads = channel(`/v${version}/party/connect/socket.io/`);
squads.on("connection", (socket) => {
  const userId = userOf(socket);
  const query = socket.handshake.query;
  if (!userId) return socket.disconnect(true);
  let party = query.party_id
    ? parties.get(query.party_id)
    : [...parties.values()].find((each) => each.code === query.invite_code);
  if (!party) {
    if (!query.party_id) return socket.disconnect(true);
    party = { id: query.party_id, host: userId, code: `code${parties.size + 1}`, users: [], invited: [], history: [] };
    parties.set(party.id, party);
  }
  let member = {};
  try {
    member = JSON.parse(query.user_state);
  } catch (error) {
    member = {};
  }
  member.userUid = userId;
  const broadcast = () => squads.to(party.id).emit("state", stateOf(party));
  const remove = () => {
    party.users = party.users.filter((each) => each.userUid !== userId);
    if (party.users.length > 0 && party.host === userId) party.host = party.users[0].userUid;
    broadcast();
  };
  party.users = party.users.filter((each) => each.userUid !== userId).concat([member]);
  party.invited = party.invited.filter((each) => each.invited !== userId);
  socket.join(party.id);
  broadcast();

  socket.on("stateUser", (state) => {
    party.users = party.users.map((each) => (each.userUid === userId ? { ...state, userUid: userId } : each));
    broadcast();
  });
  socket.on("inviteUser", (invited) => {
    party.invited.push({ invited, inviter: userId });
    socket.emit("inviteUser", { result: true });
    broadcast();
    notify(invited, "party-invite", { party: party.id, code: party.code, user: { user_id: userId, alias: member.alias } });
  });
  // The sender is who the connection signed in as, whatever name the request carries.
  socket.on("chat", (request) => {
    sequence += 1;
    const message = request && typeof request.message === "string" ? request.message : null;
    const chat = {
      id: `chat-${sequence}`,
      user: userId,
      name: request && typeof request.name === "string" ? request.name : "",
      event: message !== null ? 1 : 2,
      time: Math.floor(Date.now() / 1000),
      message: message || "",
      emoji: message !== null ? 0 : Number(request && request.emoji) || 0,
    };
    party.history.push(chat);
    squads.to(party.id).emit("chat", chat);
  });
  socket.on("chatHistory", () => socket.emit("chatHistory", { history: party.history }));
  socket.on("leave", () => {
    socket.leave(party.id);
    remove();
    socket.disconnect(true);
  });
  socket.on("disconnect", () => {
    if (party.users.some((each) => each.userUid === userId)) remove();
  });
});

const notifications = channel(`/v${version}/notifications/connect/socket.io/`);
notifications.on("connection", (socket) => {
  const userId = userOf(socket);
  if (!userId) return socket.disconnect(true);
  notifiers.set(userId, socket);
  socket.on("msg-received", (ack) => {
    const body = JSON.stringify(ack);
    toRest("POST", "/peer/ack", { "content-type": "application/json", "content-length": Buffer.byteLength(body) }, (answer) =>
      answer.resume(),
    ).end(body);
  });
  socket.on("disconnect", () => {
    if (notifiers.get(userId) === socket) notifiers.delete(userId);
  });
});

squads.attach(server);
notifications.attach(server);
server.listen(0, "127.0.0.1", () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});

const stop = () => {
  squads.close();
  notifications.close();
  process.exit(0);
};
process.stdin.on("end", stop);
process.stdin.on("close", stop);
process.stdin.resume();
process.on("SIGTERM", stop);
