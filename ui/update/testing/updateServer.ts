// A throw-away HTTP server on the loopback interface standing in for the
// update server in the interface's tests: each path answers with the handler
// the test gave it; anything else is 404.
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export type Route = (request: IncomingMessage, response: ServerResponse) => void;

export interface UpdateServer {
  url(path: string): string;
  close(): Promise<void>;
}

export async function startUpdateServer(routes: Record<string, Route>): Promise<UpdateServer> {
  const server = createServer((request, response) => {
    const route = routes[new URL(request.url ?? "/", "http://localhost").pathname];
    if (route === undefined) {
      response.writeHead(404).end("not found");
      return;
    }
    route(request, response);
  });
  await new Promise<void>((listening) => server.listen(0, "127.0.0.1", listening));
  const { port } = server.address() as AddressInfo;
  return {
    url: (path) => `http://127.0.0.1:${port}${path}`,
    close: () =>
      new Promise<void>((closed) => {
        server.closeAllConnections();
        server.close(() => closed());
      }),
  };
}

/** Answers with `body` as it is, bytes or text. */
export function answer(body: string | Buffer, type = "application/json"): Route {
  return (_request, response) => response.writeHead(200, { "content-type": type }).end(body);
}
